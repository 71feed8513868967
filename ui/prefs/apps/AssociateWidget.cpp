// ui/prefs/apps/AssociateWidget.cpp
// The "Associate filetypes" preference page: the known MIME types with their action, extensions, program and plug-ins.
#include "ui/prefs/apps/AssociateWidget.h"

#include "core/prefs/Prefs.h"
#include "core/viewers/ViewerList.h"
#include "core/viewers/ViewerListHost.h"
#include "ui/dialogs/HorizontalButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/prefs/AskTextDialog.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/PreferenceTrace.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What GetActionById answers past the last viewer.
constexpr int kNoViewer = 99;

// Orders by unsigned byte value, so capitals come before small letters ("Zip" before "audio") and
// a prefix comes before the longer text. The type list and the plug-in names are both sorted with
// it.
bool ByteLess(const std::string& a, const std::string& b)
{
    return a < b;
}

}  // namespace

// The constructor only builds and connects the widgets. The list, the trust box and the private
// copy get their content from readSettings, and until that has run slotTypeChanged returns at once
// because there is no copy.
AssociateWidget::AssociateWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    auto* top = new QHBoxLayout(this);
    PageLayout::setDialogSpacing(top, margin);

    auto* types = new VerticalButtonGroup(tr("File types"), this);
    top->addWidget(types);
    m_types = new QListWidget(types);
    m_types->setObjectName(QStringLiteral("types"));
    types->layout()->addWidget(m_types, 1);
    auto* row = new QHBoxLayout;
    types->layout()->addLayout(row);
    QPushButton* buttons[3] = {new QPushButton(tr("&New..."), types), new QPushButton(tr("&Edit..."), types),
                               new QPushButton(tr("&Delete"), types)};
    int width = 0;
    for (QPushButton* button : buttons) {
        // In a dialog a push button is auto-default unless told otherwise. Switching that off
        // keeps Enter in one of the fields from pressing New, Edit or Delete.
        button->setAutoDefault(false);
        width = std::max(width, button->sizeHint().width());
    }
    for (int index = 0; index < 3; ++index) {
        // Stretch goes only between the buttons, so the first stays flush left and the last flush
        // right.
        if (index)
            row->addStretch(1);
        // All three buttons share the widest size hint less 5 pixels: hints of 80, 75 and 90 give
        // each button 85.
        buttons[index]->setFixedWidth(width - 5);
        row->addWidget(buttons[index]);
    }
    connect(buttons[0], &QPushButton::clicked, this, &AssociateWidget::slotNewFiletypeClicked);
    connect(buttons[1], &QPushButton::clicked, this, &AssociateWidget::slotEditFiletypeClicked);
    connect(buttons[2], &QPushButton::clicked, this, &AssociateWidget::slotDeleteFiletypeClicked);
    connect(m_types, &QListWidget::currentTextChanged, this, &AssociateWidget::slotTypeChanged);
    // The lambda drops the activated item, since the edit slot works on the list's current item.
    connect(m_types, &QListWidget::itemActivated, this, [this] { slotEditFiletypeClicked(); });

    auto* right = new QWidget(this);
    top->addWidget(right, 1);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(DialogBase::spacingHint());

    auto* extensions = new HorizontalButtonGroup(tr("Extensions"), right);
    column->addWidget(extensions);
    auto* label = new QLabel(tr("File e&xtension(s)"), extensions);
    m_extensions = new QLineEdit(extensions);
    label->setBuddy(m_extensions);
    extensions->layout()->addWidget(label);
    extensions->layout()->addWidget(m_extensions, 1);

    auto* action = new VerticalButtonGroup(tr("Action"), right);
    column->addWidget(action);
    // Puts each radio button both in the layout, in call order, and in the group's button group.
    // The second step is what lets checking one button clear the others.
    auto radio = [action](const QString& text) {
        auto* button = new QRadioButton(text, action);
        action->layout()->addWidget(button);
        action->buttonGroup()->addButton(button);
        return button;
    };
    m_ask = radio(tr("&Ask user"));
    m_run = radio(tr("&Run"));
    m_save = radio(tr("&Save to disk"));
    m_showInternal = radio(tr("Show with &Tirel"));
    m_defaultApplication = radio(tr("Show with default app&lication"));
    m_defaultField = new QLineEdit(action);
    m_defaultField->setObjectName(QStringLiteral("defaultapp"));
    action->layout()->addWidget(m_defaultField);
    m_otherApplication = radio(tr("Show with other app&lication"));
    m_otherField = new QLineEdit(action);
    m_otherField->setObjectName(QStringLiteral("otherapp"));
    action->layout()->addWidget(m_otherField);
    m_plugin = radio(tr("Show with &plugin"));
    m_plugins = new QComboBox(action);
    m_plugins->setObjectName(QStringLiteral("plugins"));
    action->layout()->addWidget(m_plugins);
    action->buttonGroup()->setExclusive(true);

    auto* handling = new VerticalButtonGroup(tr("Type handling"), right);
    column->addWidget(handling, 10);
    m_trust = new QCheckBox(tr("Trust server to return &correct types at all times"), handling);
    handling->layout()->addWidget(m_trust, 1, Qt::AlignTop);
}

// Defined here and not in the header because the unique_ptr member must see the complete
// ViewerList to delete it, and the header only forward-declares that class.
AssociateWidget::~AssociateWidget() = default;

void AssociateWidget::readSettings(bool)
{
    // The old copy goes first, so when there is no host or no current list the page ends up with
    // no copy and an empty type list, not with stale data.
    m_copy.reset();
    ViewerListHost* host = ViewerListHost::Installed();
    if (const ViewerList* program = host ? host->Current() : nullptr)
        m_copy = std::make_unique<ViewerList>(*program);

    // The ids are read from 0 up to the first one without a viewer.
    std::vector<std::string> texts;
    if (m_copy) {
        // kNoViewer is the only end mark, so the ids must run without a gap: a viewer behind a
        // missing id would not be listed. A viewer without a type text still gets an entry, an
        // empty one.
        for (int id = 0; m_copy->GetActionById(id) != kNoViewer; ++id) {
            const char* type = m_copy->GetTypeById(id);
            texts.emplace_back(type ? type : "");
        }
    }
    std::sort(texts.begin(), texts.end(), ByteLess);
    // Taken before the list is cleared, which loses the selection. With nothing selected
    // currentRow is -1 and becomes 0.
    const int current = std::max(0, m_types->currentRow());
    {
        // Keeps clearing and refilling from calling slotTypeChanged for passing states. The block
        // ends before the row is restored.
        const QSignalBlocker quiet(m_types);
        m_types->clear();
        for (const std::string& text : texts)
            m_types->addItem(QString::fromLatin1(text.c_str()));
    }
    if (m_types->count() > 0) {
        // Clamps the remembered row to the new list: row 7 with only 5 types left becomes row 4.
        m_types->setCurrentRow(std::min(current, m_types->count() - 1));
        // Called directly so that the fields are refreshed whether or not setting the row emits a
        // signal. If it did, the second run just fills in the same values.
        slotTypeChanged(m_types->currentItem()->text());
    }

    if (const Prefs* prefs = PagePrefs::Current())
        m_trust->setChecked(prefs->GetTrustServerTypes() != 0);
}

// Shows the action, program, extensions and plug-ins of one type. The settings come from the
// private copy, but the plug-ins come from the program-wide list. Nothing is written back to
// either.
void AssociateWidget::slotTypeChanged(const QString& type)
{
    if (!m_copy)
        return;
    // The type is looked up by its Latin-1 bytes, the encoding in which readSettings filled the
    // list.
    const int id = m_copy->GetIdByType(type.toLatin1().constData());
    // A negative id means the copy does not know the type, as can happen with a name just typed by
    // the user. The fields then keep what they showed for the previous type.
    if (id < 0)
        return;
    switch (m_copy->GetActionById(id)) {
    case 1:
        m_save->setChecked(true);
        break;
    case 2:
        m_showInternal->setChecked(true);
        break;
    case 3:
        m_otherApplication->setChecked(true);
        break;
    case 5:
        m_run->setChecked(true);
        break;
    case 6:
        m_plugin->setChecked(true);
        break;
    // Every action number without a case of its own, 0 and 4 included, is shown as "Ask user".
    default:
        m_ask->setChecked(true);
        break;
    }
    const char* application = m_copy->GetApplicationById(id);
    m_otherField->setText(application ? QString::fromLatin1(application) : QString());
    const char* extensions = m_copy->GetExtensionsById(id);
    m_extensions->setText(extensions ? QString::fromLatin1(extensions) : QString());

    // Cleared before the lookups below, so a type without a viewer leaves the box empty and not
    // filled with the previous type's plug-ins.
    m_plugins->clear();
    ViewerListHost* host = ViewerListHost::Installed();
    const ViewerList* program = host ? host->Current() : nullptr;
    // The id was found in the private copy but is used here on the program-wide list, so both
    // lists must still number their viewers alike.
    const Viewer* viewer = program ? program->FindById(id) : nullptr;
    if (!viewer)
        return;
    std::vector<std::string> names;
    for (const PluginRef* ref = viewer->GetPluginRefList(); ref; ref = ref->GetNext()) {
        // An entry counts only when both its texts are present; the second one is shown.
        if (ref->GetFirstText() && ref->GetSecondText())
            names.emplace_back(ref->GetSecondText());
    }
    std::sort(names.begin(), names.end(), ByteLess);
    for (const std::string& name : names)
        m_plugins->addItem(QString::fromLatin1(name.c_str()));
    if (const char* chosen = viewer->GetPluginName()) {
        // findText answers -1 when the chosen plug-in is not among the names. The box then stays
        // on its first entry, which Qt selects when an empty box is filled.
        const int index = m_plugins->findText(QString::fromLatin1(chosen), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_plugins->setCurrentIndex(index);
    }
}

void AssociateWidget::slotNewFiletypeClicked()
{
    QString text;
    if (!AskText(this, tr("New filetype"), tr("Enter filetype"), text))
        return;
    // Trimmed before the test, so an answer of blanks alone adds nothing.
    text = text.trimmed();
    if (text.isEmpty())
        return;
    int index = 0;
    // Finds the first entry greater than the new text, which keeps a sorted list sorted and puts a
    // duplicate after its equals. With "image/gif" and "text/html" listed, "image/png" gets index
    // 1; an empty list gives 0.
    while (index < m_types->count() && QString::compare(m_types->item(index)->text(), text) <= 0)
        ++index;
    m_types->insertItem(index, text);
    m_types->setCurrentRow(index);
    m_types->scrollToItem(m_types->item(index));
}

void AssociateWidget::slotEditFiletypeClicked()
{
    QListWidgetItem* item = m_types->currentItem();
    if (!item || item->text().isEmpty())
        return;
    QString text = item->text();
    if (!AskText(this, tr("Edit filetype"), tr("Modify filetype"), text))
        return;
    text = text.trimmed();
    // Only the entry's text changes: it keeps its row even if it now sorts elsewhere, and as the
    // current row stays the same the fields on the right are not reloaded. A blank answer keeps
    // the old text.
    if (!text.isEmpty())
        item->setText(text);
}

void AssociateWidget::slotDeleteFiletypeClicked()
{
}

void AssociateWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    ViewerListHost* host = ViewerListHost::Installed();
    if (m_copy && host) {
        // The replacement must come before the save, because Save runs on whatever list the host
        // then holds as current.
        host->Replace(std::move(m_copy));
        PreferenceTrace::Note(QStringLiteral("call ViewerList::Save"));
        if (prefs)
            host->Current()->Save(*prefs);
    }
    // Leaves the page without a copy on every path, also when there was no host to take it. A
    // later write therefore skips the block above until readSettings makes a new copy.
    m_copy.reset();
    if (!prefs)
        return;
    prefs->SetTrustServerTypes(m_trust->isChecked() ? 1 : 0);
    // Comes last so that the commit covers both the viewer list saved above and the trust key.
    PagePrefs::Commit(this);
}
