/*
 * Keeps a YouTube account name and password in SettingsStore, the password through its encrypted
 * values, and offers a popup dialog to edit them. instance() hands out one dialog per owner widget
 * from g_dialogs and drops the entry when that dialog is destroyed. The password is cached in
 * g_password, which is filled on the first read and replaced on confirm. exec() loads the stored
 * values into the form and returns 0 after OK or Analyze confirmed it, and -1 otherwise. The two
 * confirm buttons are enabled only while both fields hold text.
 */
#include "gui/accounts/YoutubeAccount.h"
#include "gui/UIBaseData/DesignGeometry.h"

#include "shell/SettingsStore.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

namespace {

// Process-wide password cache, shared by every dialog and by the static accessors.
QString g_password;
QMap<QWidget*, YoutubeAccount*> g_dialogs;

const char kAccountKey[] = "youtube/account";
const char kPasswordKey[] = "youtube/pw";

} // namespace

YoutubeAccount* YoutubeAccount::instance(QWidget* owner)
{
    auto it = g_dialogs.find(owner);
    if (it != g_dialogs.end())
        return it.value();
    auto* dialog = new YoutubeAccount(owner);
    g_dialogs.insert(owner, dialog);
    // The lambda only compares the dialog pointer and never dereferences it, since destroyed fires
    // while the object is being torn down. The value check keeps the erase to this dialog's own
    // entry.
    QObject::connect(dialog, &QObject::destroyed, [owner, dialog] {
        auto found = g_dialogs.find(owner);
        if (found != g_dialogs.end() && found.value() == dialog)
            g_dialogs.erase(found);
    });
    return dialog;
}

QString YoutubeAccount::account()
{
    // Every account confirmed is stored: the store is the one answer.
    return SettingsStore::instance()->value(QLatin1String(kAccountKey));
}

QString YoutubeAccount::password()
{
    // An empty cache counts as not yet read, so while the stored password is empty the store is
    // read again on every call.
    if (g_password.isEmpty())
        g_password = SettingsStore::instance()->encryptedValue(QLatin1String(kPasswordKey));
    return g_password;
}

bool YoutubeAccount::hasAccount()
{
    // Both parts must be non-empty. The call also fills the password cache through password().
    return !account().isEmpty() && !password().isEmpty();
}

void YoutubeAccount::clearPassword()
{
    // Clears the stored copy and the cache together, so the next password() reads the now empty
    // store.
    SettingsStore::instance()->setEncryptedValue(QLatin1String(kPasswordKey), QString());
    g_password.clear();
}

YoutubeAccount::YoutubeAccount(QWidget* owner) : PopupBase(owner)
{
    buildForm();
    // With the remember button hidden, only exec() sets its state: checked exactly when a password
    // was already stored.
    m_checkRemember->hide();
    // The results are dropped. password() is called to fill g_password before the dialog is first
    // used.
    account();
    password();
    updateButtons();
    init(this, this, 1.0f, false);
}

YoutubeAccount::~YoutubeAccount() = default;

void YoutubeAccount::buildForm()
{
    setObjectName(QStringLiteral("YoutubeAccount"));
    setBaseSize(494, 280);
    resize(494, 280);
    auto* bg = new QWidget(this);
    bg->setObjectName(QStringLiteral("widget"));
    // placeAtDesign takes design pixels of the 494 x 280 form. The baseFontSize and baseIconSize
    // properties set below feed the rescaling walk.
    placeAtDesign(bg, 0, 0, 494, 280);
    bg->setStyleSheet(QStringLiteral("#widget{border-image:url(:/res/bg_2.png);}"));
    const QString editStyle = QStringLiteral(
        "QLineEdit{border-image:url(:/res/input_nor.png);color:#575d66;padding-left:3px;}"
        "QLineEdit:hover,QLineEdit:focus{border-image:url(:/res/input_on.png);}");

    m_label = new QLabel(tr("Account:"), bg);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setStyleSheet(QStringLiteral("color:#434652;"));
    m_label->setProperty("baseFontSize", 13);
    placeAtDesign(m_label, 30, 60, 110, 30);
    m_editAccount = new QLineEdit(bg);
    m_editAccount->setObjectName(QStringLiteral("edit_account"));
    m_editAccount->setPlaceholderText(tr("YouTube Account"));
    m_editAccount->setStyleSheet(editStyle);
    m_editAccount->setProperty("baseFontSize", 12);
    placeAtDesign(m_editAccount, 150, 60, 280, 30);

    m_label2 = new QLabel(tr("Password:"), bg);
    m_label2->setObjectName(QStringLiteral("label_2"));
    m_label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label2->setStyleSheet(QStringLiteral("color:#434652;"));
    m_label2->setProperty("baseFontSize", 13);
    placeAtDesign(m_label2, 30, 110, 110, 30);
    m_editPassword = new QLineEdit(bg);
    m_editPassword->setObjectName(QStringLiteral("edit_password"));
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editPassword->setPlaceholderText(tr("Input password"));
    m_editPassword->setStyleSheet(editStyle);
    m_editPassword->setProperty("baseFontSize", 12);
    placeAtDesign(m_editPassword, 150, 110, 280, 30);
    m_btnPwdVisiable = new QPushButton(bg);
    m_btnPwdVisiable->setObjectName(QStringLiteral("btnPwdVisiable"));
    m_btnPwdVisiable->setCheckable(true);
    // Checked means hidden text, which matches the Password echo mode set above;
    // on_btnPwdVisiable_clicked keeps the two in step.
    m_btnPwdVisiable->setChecked(true);
    m_btnPwdVisiable->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/res/eye_opened.png);}"
                                                   "QPushButton:checked{border-image:url(:/res/eye_closed.png);}"));
    placeAtDesign(m_btnPwdVisiable, 440, 115, 22, 20);

    m_checkRemember = new QPushButton(tr("Remember the password"), bg);
    m_checkRemember->setObjectName(QStringLiteral("check_remember"));
    m_checkRemember->setCheckable(true);
    QIcon remember;
    remember.addFile(QStringLiteral(":/res/xuanzhong_nor.png"), QSize(), QIcon::Normal, QIcon::Off);
    remember.addFile(QStringLiteral(":/res/xuanzhong_on.png"), QSize(), QIcon::Normal, QIcon::On);
    m_checkRemember->setIcon(remember);
    m_checkRemember->setIconSize(QSize(18, 20));
    m_checkRemember->setProperty("baseIconSize", QSize(18, 20));
    m_checkRemember->setStyleSheet(QStringLiteral("QPushButton{border:none;color:#434652;text-align:left;}"));
    placeAtDesign(m_checkRemember, 150, 155, 280, 24);

    auto* bottom = new QWidget(bg);
    bottom->setObjectName(QStringLiteral("widget_bottom"));
    placeAtDesign(bottom, 0, 220, 494, 50);
    m_btnCancel = new QPushButton(tr("Cancel"), bottom);
    m_btnCancel->setObjectName(QStringLiteral("btn_cancel"));
    m_btnCancel->setStyleSheet(imageButtonStyle(QStringLiteral("cancle"), true));
    placeAtDesign(m_btnCancel, 90, 13, 86, 24);
    m_btnAnalyse = new QPushButton(tr("Analyze"), bottom);
    m_btnAnalyse->setObjectName(QStringLiteral("btn_analyse"));
    m_btnAnalyse->setStyleSheet(imageButtonStyle(QStringLiteral("done"), true));
    placeAtDesign(m_btnAnalyse, 320, 13, 86, 24);
    m_btnOk = new QPushButton(tr("OK"), bottom);
    m_btnOk->setObjectName(QStringLiteral("btn_Ok"));
    m_btnOk->setStyleSheet(imageButtonStyle(QStringLiteral("done"), true));
    // OK and Analyze share one spot. OK is raised over Analyze, so a click there reaches OK, while
    // Return in an edit goes through Analyze. Both lead to confirm().
    placeAtDesign(m_btnOk, 320, 13, 86, 24);
    m_btnOk->raise();
    // No focus and no auto-default, so a default button does not take Return pressed in a line
    // edit; the returnPressed slots handle it.
    for (QPushButton* b : {m_btnCancel, m_btnAnalyse, m_btnOk}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setProperty("baseFontSize", 12);
    }
    m_btnPwdVisiable->setAutoDefault(false);
    m_checkRemember->setAutoDefault(false);
    // Wires the on_<objectName>_<signal> slots by object name. It must follow the creation of
    // every child, and renaming an object or a slot silently drops its connection.
    QMetaObject::connectSlotsByName(this);
}

int YoutubeAccount::exec()
{
    SettingsStore* settings = SettingsStore::instance();
    m_editAccount->setText(settings->value(QLatin1String(kAccountKey)));
    m_editPassword->setText(settings->encryptedValue(QLatin1String(kPasswordKey)));
    // Prefills from the store rather than the cache, so a password kept only in memory is not
    // shown.
    m_checkRemember->setChecked(!m_editPassword->text().isEmpty());
    m_confirmed = false;
    // Stays -1 unless confirm() runs, so closing in any other way reports a cancel.
    m_result = -1;
    PopupBase::exec(true);
    return m_result;
}

void YoutubeAccount::confirm()
{
    // A second Return or click that arrives before the dialog closes does nothing.
    if (m_confirmed)
        return;
    m_confirmed = true;
    g_password = m_editPassword->text();
    SettingsStore* settings = SettingsStore::instance();
    settings->setValue(QLatin1String(kAccountKey), m_editAccount->text());
    // A password typed when none was stored stays in memory only.
    settings->setEncryptedValue(QLatin1String(kPasswordKey),
                                m_checkRemember->isChecked() ? g_password : QString());
    m_result = 0;
    close();
}

void YoutubeAccount::on_btn_analyse_clicked()
{
    confirm();
}

void YoutubeAccount::on_btn_Ok_clicked()
{
    confirm();
}

void YoutubeAccount::on_btn_cancel_clicked()
{
    m_result = -1;
    close();
}

void YoutubeAccount::updateButtons()
{
    const bool both = !m_editAccount->text().isEmpty() && !m_editPassword->text().isEmpty();
    m_btnAnalyse->setEnabled(both);
    m_btnOk->setEnabled(both);
}

void YoutubeAccount::on_edit_account_textChanged(const QString&)
{
    updateButtons();
}

void YoutubeAccount::on_edit_password_textChanged(const QString&)
{
    updateButtons();
}

void YoutubeAccount::on_edit_account_returnPressed()
{
    // Confirms only while both fields have text. Raising OK over Analyze does not hide Analyze, so
    // this check passes whenever both fields are filled.
    if (m_btnAnalyse->isEnabled() && !m_btnAnalyse->isHidden())
        on_btn_analyse_clicked();
}

void YoutubeAccount::on_edit_password_returnPressed()
{
    on_edit_account_returnPressed();
}

void YoutubeAccount::on_btnPwdVisiable_clicked(bool checked)
{
    m_editPassword->setEchoMode(checked ? QLineEdit::Password : QLineEdit::Normal);
}

void YoutubeAccount::keyPressEvent(QKeyEvent* event)
{
    PopupBase::keyPressEvent(event);
    // The base class sees the event first. Key_Enter is the keypad key; the main Return key in a
    // line edit arrives as returnPressed instead.
    if (event->key() == Qt::Key_Enter)
        on_edit_account_returnPressed();
}
