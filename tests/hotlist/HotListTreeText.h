// tests/hotlist/HotListTreeText.h
// A one-line text of a hot-list subtree, so that tests compare trees as strings.
#pragma once

#include "hotlist/file/HotListDates.h"
#include "hotlist/items/HotListItem.h"

#include <QString>

#include <string>

namespace tirel::test {

// A folder is "F name(children)", a bookmark "B name=url"; siblings are joined by ", ". With
// `details` each item adds " @created/visited" and its description and nickname when set.
inline std::string TreeText(const HotListItem* item, bool details = false)
{
    std::string text = item->isFolder() ? "F " : "B ";
    text += item->name().toStdString();
    if (!item->isFolder())
        text += "=" + item->url().toStdString();
    if (details) {
        text += " @" + std::to_string(DateTimeToTime(item->created())) + "/" +
            std::to_string(DateTimeToTime(item->visited()));
        if (!item->description().isEmpty())
            text += " [" + item->description().toStdString() + "]";
        if (!item->nickname().isEmpty())
            text += " <" + item->nickname().toStdString() + ">";
    }
    if (item->isFolder()) {
        text += "(";
        bool first = true;
        for (const HotListItem* child : item->childItems()) {
            if (!first)
                text += ", ";
            first = false;
            text += TreeText(child, details);
        }
        text += ")";
    }
    return text;
}

// The children of the item, joined as in TreeText.
inline std::string ChildrenText(const HotListItem* item, bool details = false)
{
    const std::string text = TreeText(item, details);
    const size_t open = text.find('(');
    return open == std::string::npos ? std::string() : text.substr(open + 1, text.size() - open - 2);
}

}  // namespace tirel::test
