#include "gui/special/PopupForm/Unclassified/AboutDialog.h"

#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/InkRoom.h"
#include "gui/special/PopupForm/Unclassified/MsgDialog.h"
#include "shell/ProgramVersion.h"
#include "shell/SettingsStore.h"
#include "ui_AboutDialog.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

namespace {
enum class Edition { Default, Pelodvd, Marbleton, Marbleton4k };

// Whether a line of text may break between two letters: Chinese and
// Japanese do not separate their words, Korean breaks inside them.
bool breaksInsideWords(const QString& text)
{
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    for (int at = lines.toNextBoundary(); at > 0 && at < text.size(); at = lines.toNextBoundary())
        if (text.at(at - 1).isLetter() && text.at(at).isLetter())
            return true;
    return false;
}

Edition edition()
{
    const QString site = SettingsStore::instance()->value(QStringLiteral("base/site")).toLower();
    if (site == QLatin1String("pelodvd"))
        return Edition::Pelodvd;
    if (site == QLatin1String("marbleton"))
        return Edition::Marbleton;
    if (site == QLatin1String("marbleton_4k"))
        return Edition::Marbleton4k;
    return Edition::Default;
}
}

AboutDialog::AboutDialog(QWidget* parent)
    : PopupBase(parent)
    , ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    m_linkTemplate = ui->lab_link->text();
    initLinkText();
    init(this, this, 1.0f, false);
    setCloseButton(ui->btn_close);

    const QString description = tr("Tarnwick is the strongest yet easy-to-use video processing software. It provides you "
                                   "ultimate solution to convert videos, audio and DVDs; edit, transcode, compress and "
                                   "adjust video files; download online media content; record screen and webcam.");
    ui->lab_des->setText(description);
    // Justified, a line broken inside a word stretches its few spaces.
    if (breaksInsideWords(description))
        ui->lab_des->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->label->setText(QStringLiteral("Tarnwick"));

    connect(ui->lab_link, &QLabel::linkActivated, this, &AboutDialog::onLinkActivated);
    connect(ui->lab_link, &QLabel::linkHovered, this, [this](const QString& link) { fillLink(!link.isEmpty()); });
    updateVersionInfo();
    // Laid out by their texts' advance, which the bold title's and the
    // feedback link's ink pass.
    for (QWidget* w : {static_cast<QWidget*>(ui->label), static_cast<QWidget*>(ui->LabCurVersion),
                       static_cast<QWidget*>(ui->LabReleaseDate), static_cast<QWidget*>(ui->BtnSendEmail)})
        InkRoom::keep(w);
    // Set against the top of their rows: the interface font's accents and
    // descenders, and a CJK glyph over its line, reach past their lines.
    for (QLabel* l : {ui->lab_des, ui->label_8, ui->lab_link, ui->label_10})
        InkRoom::keepLines(l);
    // Placed one below another at their design height: the version line
    // and the feedback link grow to a CJK fallback's taller line, and what
    // lies below them moves down.
    InkRoom::keepColumn({{ui->LabCurVersion, ui->widget_4}, {ui->WidgetLine}, {ui->WidgetMain}, {ui->widget_11}, {ui->widget_13}});
}

AboutDialog::~AboutDialog()
{
    delete ui;
}

QString AboutDialog::feedbackAddress()
{
    switch (edition()) {
    case Edition::Pelodvd:
        return tr("support@pelodvd.example");
    case Edition::Marbleton:
        return tr("support@marbleton.example");
    case Edition::Marbleton4k:
        return tr("support4k@marbleton.example");
    case Edition::Default:
        break;
    }
    return tr("support@quenmark.example");
}

QString AboutDialog::productPage()
{
    switch (edition()) {
    case Edition::Pelodvd:
        return tr("https://www.pelodvd.example/tarnwick/");
    case Edition::Marbleton:
        return tr("https://www.marbleton.example/tarnwick/");
    case Edition::Marbleton4k:
        return tr("https://www.marbleton.example/tarnwick-4k/");
    case Edition::Default:
        break;
    }
    return tr("https://www.quenmark.example/tarnwick/");
}

void AboutDialog::fillLink(bool hovered)
{
    ui->lab_link->setText(m_linkTemplate.arg(tr("Please visit: "), productPage(),
                                             hovered ? QStringLiteral("#000000") : QStringLiteral("#009cff")));
}

void AboutDialog::initLinkText()
{
    fillLink(false);
}

void AboutDialog::updateVersionInfo()
{
    const ProgramVersion version = runningProgramVersion();
    ui->LabCurVersion->setText(tr("Version: %1").arg(version.toString()));
    ui->LabReleaseDate->setText(tr("Release Date: %1").arg(version.buildDate.toString(QStringLiteral("yyyy-M-d"))));
    InkRoom::update(ui->LabCurVersion);
    InkRoom::update(ui->LabReleaseDate);
}

void AboutDialog::resizeEvent(QResizeEvent* event)
{
    PopupBase::resizeEvent(event);
}

void AboutDialog::on_btn_close_clicked()
{
    close();
}

void AboutDialog::on_BtnSendEmail_clicked()
{
    const QString link = QStringLiteral("mailto:%1?subject=&body=").arg(feedbackAddress());
    if (UIBaseData::openPHPParams(QString(), link))
        return;
    MsgDialog::showMsg(tr("No mail client found on this machine."), QString(), QString(), QString(), QString(),
                       QString(), UIBaseData::instance()->mainPopup(),
                       QCoreApplication::translate("MsgDialog", "Warning"), 1);
}

void AboutDialog::onLinkActivated(const QString& link)
{
    UIBaseData::openPHPParams(QStringLiteral("about"), link);
}
