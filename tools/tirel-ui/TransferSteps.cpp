// tools/tirel-ui/TransferSteps.cpp
// tirel-ui's `transfer URL FILE`: a download saved through the core window's save path, and the transfer window's rows.
#include "TransferSteps.h"

#include "StepRunner.h"
#include "ToolDialogDisplay.h"
#include "WidgetDump.h"

#include "core/viewers/ContentType.h"
#include "ui/document/DocumentWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/transfer/TransferItem.h"
#include "ui/transfer/TransferWindow.h"
#include "ui/transfer/TransferWindowListView.h"
#include "url/registry/UrlRegistry.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <QLabel>
#include <QTimer>

#include <utility>

// Drives one download without a user and reports it through StepRunner::Print. The constructor
// installs the object as the DialogDisplay, so message boxes and the save dialog are answered
// here. Start opens the URL with the save action and polls until the transfer window has a row;
// from then on that window's refreshed signal leads to Refreshed, which prints the text Describe
// builds. m_done is both the callback and the sign that the run is still going.
TransferSteps::TransferSteps(MainWindow* main, const QString& url, const QString& file)
    : m_main(main),
      m_url(url),
      m_file(file),
      m_display(DialogDisplay::Installed())
{
    DialogDisplay::Install(this);
}

TransferSteps::~TransferSteps()
{
    // The earlier display comes back only if this object is still the installed one; a display
    // installed later stays in place.
    if (DialogDisplay::Installed() == this)
        DialogDisplay::Install(m_display);
}

int TransferSteps::ShowMessageBox(const MessageBox& box)
{
    // Printed and answered with the default: nobody is there to answer.
    return ToolDialogDisplay().ShowMessageBox(box);
}

QString TransferSteps::AskSaveFileName(QWidget*, const QString& startName)
{
    StepRunner::Print("filedialog \"\" name=" + DumpQuoted(startName));
    // The file is handed out once: the exchange empties m_file, so a second save dialog gets an
    // empty name.
    return std::exchange(m_file, QString());
}

void TransferSteps::Start(std::function<void(bool)> done)
{
    m_done = std::move(done);
    DocumentWindow* active = m_main ? m_main->activeDocumentWindow() : nullptr;
    Window* window = active ? active->coreWindow() : nullptr;
    DocumentManager* manager = window ? window->GetDocManager0() : nullptr;
    UrlRegistry* registry = UrlRegistry::Current();
    const Url url = registry ? registry->GetUrl(m_url.toLatin1().constData()) : Url();
    // This failure calls done(false) before Start returns, while success is reported later from
    // the event loop.
    if (!manager || url.IsEmpty()) {
        StepRunner::Print("no download");
        m_done(false);
        return;
    }
    // As Save... of the unknown-type dialog: the manager saves once the answer's head is in,
    // and the save dialog is answered with the file.
    manager->SetViewerAction(ActionSave);
    manager->OpenURL(url, Url(), false, false, 0, 0, false);
    // The transfer window has a row once the save path handed it the download; the row is
    // selected so that the details show it.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        TransferWindow* list = TransferWindow::instance();
        if (!list || list->list()->topLevelItemCount() == 0)
            return;
        // The timer is still emitting the signal that runs this lambda, so it may only be deleted
        // once control is back in the event loop.
        poll->deleteLater();
        list->list()->setCurrentItem(list->list()->topLevelItem(0));
        connect(list, &TransferWindow::refreshed, this, &TransferSteps::Refreshed);
    });
    poll->start(20);
}

void TransferSteps::Refreshed()
{
    TransferWindow* list = TransferWindow::instance();
    // After the run has ended m_done is empty, and further refreshes print nothing.
    if (!list || !m_done)
        return;
    bool running = false;
    TransferWindowListView* view = list->list();
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        running = running || !static_cast<TransferItem*>(view->topLevelItem(i))->isFinished();
    StepRunner::Print(Describe(*list));
    if (running)
        return;
    // The first refresh that finds every row finished only sets the flag; the next one prints
    // again and ends the run. Refreshes seeing running, finished, finished give three dumps and
    // then done(true).
    if (!m_lastDump) {
        m_lastDump = true;
        return;
    }
    // m_done is emptied before the call, so a refresh raised inside the callback returns early.
    auto done = std::exchange(m_done, nullptr);
    done(true);
}

std::string TransferSteps::Describe(const TransferWindow& window)
{
    std::string out;
    TransferWindowListView* view = window.list();
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        auto* item = static_cast<TransferItem*>(view->topLevelItem(i));
        // A negative step prints as bar=empty, while 0 prints as bar=0.
        const int step = item->progressStep();
        out += "item - " + DumpQuoted(item->displayName()) + " status=" + std::to_string(item->lastStatus()) +
            " bar=" + (step < 0 ? std::string("empty") : std::to_string(step)) +
            " loaded=" + DumpQuoted(item->text(TransferItem::ProgressColumn)) +
            " remaining=" + DumpQuoted(item->text(TransferItem::RemainingColumn)) +
            " speed=" + DumpQuoted(item->text(TransferItem::SpeedColumn)) + "\n";
    }
    const std::pair<const char*, QLabel*> labels[] = {{"source", window.sourceLabel()},
                                                      {"destination", window.destinationLabel()},
                                                      {"size", window.sizeLabel()},
                                                      {"transferred", window.transferredLabel()}};
    for (const auto& [name, label] : labels)
        out += std::string("label ") + name + " " + DumpQuoted(label->text()) + "\n";
    // Newlines separate the lines; the one after the last is dropped.
    if (!out.empty())
        out.pop_back();
    return out;
}
