// ui/dialogs/prompts/SelectUnknownDocDialog.cpp
// The dialog for a document of unknown type: save it, show it in the browser, or cancel the transfer.
#include "ui/dialogs/prompts/SelectUnknownDocDialog.h"

#include "core/viewers/ContentType.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "url/registry/UrlRecord.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"
#include "windows/window/WindowGui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Asks what to do with a document of unknown type and later acts on the window that asked. A
// request goes through exec, which creates or reuses the one shared dialog, stores the target with
// setTarget and returns while the dialog is still open. A button then looks the window and its
// document manager up again, since either may have gone meanwhile. Save and show first try
// reloadForAction and use the loaded data directly when no reload was started. The shared pointer
// clears itself when the dialog is destroyed.
QPointer<SelectUnknownDocDialog> g_dialog;

// Null when there is no window, no GUI for it or no widget in the GUI; the dialog then has no
// parent and setTarget leaves the target unguarded.
QWidget* WidgetOf(Window* window)
{
    WindowGui* gui = window ? window->GetGui() : nullptr;
    return gui ? gui->Widget() : nullptr;
}

}  // namespace

SelectUnknownDocDialog::SelectUnknownDocDialog(QWidget* parent, const char* name)
    : DialogBase(parent, name, true, QString(), Help | Default | User1 | User2 | User3, Ok, false)
{
    setWindowTitle(tr("Unknown type"));
    setButtonText(User1, tr("&Save..."));
    setButtonText(User2, tr("Use &Tirel"));
    setButtonText(User3, tr("Associate..."));
    setButtonText(Default, tr("Cancel"));
    setEscapeButton(Default);
    setButtonBoxOrientation(Qt::Vertical);

    QWidget* body = makeMainWidget();
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(spacingHint());
    // Row 1, holding the type, is the only row with a stretch factor, so it takes the spare height
    // when the dialog grows.
    grid->setRowStretch(1, 10);
    auto* text = new QLabel(tr("The type of the file you just tried to open is unknown to Tirel. Choose a program to "
                               "show the file; save the file or cancel the transfer."),
                            body);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    grid->addWidget(text, 0, 0, 1, 4);
    grid->addWidget(new QLabel(tr("Type"), body), 1, 0);
    m_typeLabel = new QLabel(body);
    m_typeLabel->setObjectName(QStringLiteral("type"));
    // The type text comes with the document; without a fixed plain format QLabel would guess, and
    // could render markup found in it.
    m_typeLabel->setTextFormat(Qt::PlainText);
    grid->addWidget(m_typeLabel, 1, 1, 1, 2);
    m_showButton = new QPushButton(tr("Show"), body);
    m_showButton->setAutoDefault(false);
    grid->addWidget(m_showButton, 2, 0, 1, 2);
    connect(m_showButton, &QPushButton::clicked, this, &SelectUnknownDocDialog::slotShow);
    m_applicationCombo = new QComboBox(body);
    m_applicationCombo->setObjectName(QStringLiteral("application"));
    m_applicationCombo->setEditable(false);
    m_applicationCombo->setMinimumWidth(15 * QFontMetrics(font()).maxWidth());
    grid->addWidget(m_applicationCombo, 3, 0, 1, 2);
    m_browseButton = new QPushButton(tr("Browse"), body);
    m_browseButton->setAutoDefault(false);
    grid->addWidget(m_browseButton, 3, 2);
    connect(m_browseButton, &QPushButton::clicked, this, &SelectUnknownDocDialog::slotSelectApplication);
    // Mask 899 has no OK: no button is the default, and Return presses none.
    for (DialogBaseButton* button : buttons())
        button->setAutoDefault(false);
}

SelectUnknownDocDialog::~SelectUnknownDocDialog() = default;

SelectUnknownDocDialog* SelectUnknownDocDialog::instance()
{
    return g_dialog;
}

SelectUnknownDocDialog* SelectUnknownDocDialog::exec(Window* window, const Url& url, int docManagerId)
{
    // The pointer is null before the first request and after a parent window has destroyed the
    // dialog. A dialog still alive is reused and keeps its first parent, even when the new request
    // comes from another window.
    if (!g_dialog)
        g_dialog = new SelectUnknownDocDialog(WidgetOf(window));
    g_dialog->setTarget(window, url, docManagerId);
    // Application modality blocks input to the other windows, but show, unlike a modal exec,
    // returns at once. Callers must not expect an answer from the returned pointer yet.
    g_dialog->setWindowModality(Qt::ApplicationModal);
    g_dialog->show();
    g_dialog->raise();
    return g_dialog;
}

void SelectUnknownDocDialog::setTarget(Window* window, const Url& url, int docManagerId)
{
    // An empty address is not asked for its type; that case and a null type both leave the label
    // blank.
    const char* type = url.IsEmpty() ? nullptr : url.GetMimeType();
    m_typeLabel->setText(QString::fromLatin1(type ? type : ""));
    m_docManagerId = docManagerId;
    m_url = url;
    m_window = window;
    m_windowWidget = WidgetOf(window);
    // Remembers that a widget existed at the time of the request. A null m_windowWidget alone
    // could mean either "never had one" or "destroyed since", and targetWindow must tell these
    // apart.
    m_guarded = m_windowWidget != nullptr;
}

Window* SelectUnknownDocDialog::targetWindow() const
{
    // A window shown in a widget is gone with its widget; one without (tests) is taken as it is.
    return m_guarded && !m_windowWidget ? nullptr : m_window;
}

QString SelectUnknownDocDialog::typeText() const
{
    return m_typeLabel->text();
}

void SelectUnknownDocDialog::setTypeText(const QString& type)
{
    m_typeLabel->setText(type);
}

// False also covers a missing window, a missing manager and an empty current address. The callers
// therefore test the manager themselves before taking false as leave to act at once.
bool SelectUnknownDocDialog::reloadForAction(int viewerAction)
{
    Window* window = targetWindow();
    DocumentManager* manager = window ? window->GetDocManager(m_docManagerId) : nullptr;
    if (!manager)
        return false;
    const Url current = manager->GetCurrentURL();
    if (current.IsEmpty() || current.GetRep()->GetLoadStatus(true) == URL_LOADED)
        return false;
    // Set before OpenURL, so that the action is already in place when the new load begins.
    manager->SetViewerAction(viewerAction);
    manager->OpenURL(current, Url(), false, true, 0, 0, false);
    return true;
}

void SelectUnknownDocDialog::slotUser1()
{
    Window* window = targetWindow();
    DocumentManager* manager = window ? window->GetDocManager(m_docManagerId) : nullptr;
    // Exactly one of the two happens: the reload carries ActionSave with it, or the current
    // address is saved now. The dialog closes in both cases, and also when the target has gone.
    if (manager && !reloadForAction(ActionSave))
        window->SaveURLAs(manager->GetCurrentURL(), true, false);
    accept();
}

void SelectUnknownDocDialog::slotUser2()
{
    Window* window = targetWindow();
    DocumentManager* manager = window ? window->GetDocManager(m_docManagerId) : nullptr;
    // Same choice as for saving, with ActionShow for the reload and a direct display of the loaded
    // data otherwise.
    if (manager && !reloadForAction(ActionShow))
        manager->DisplayLoadedURL(true, false);
    accept();
}

void SelectUnknownDocDialog::slotUser3()
{
    // Associating a program is not offered yet: the type is read and nothing more.
    (void)typeText();
}

void SelectUnknownDocDialog::slotDefault()
{
    Window* window = targetWindow();
    if (window) {
        // An id of 0 or more stops that document manager alone, and nothing if it no longer
        // exists. A negative id, such as the initial -1, names no single manager, so the whole
        // window is stopped.
        if (m_docManagerId >= 0) {
            if (DocumentManager* manager = window->GetDocManager(m_docManagerId))
                manager->StopLoading(true);
        } else {
            window->Stop();
        }
    }
    reject();
}

void SelectUnknownDocDialog::slotHelp()
{
}
