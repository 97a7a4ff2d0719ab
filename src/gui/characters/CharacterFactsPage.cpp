/*
 * Edits four facts about one character in choice boxes and saves them to the journal.
 * ShowCharacter reads the stored profile into stored_ and fills the boxes from it. From then on
 * NoteChange compares the boxes with stored_ on each change and enables Save only when they
 * differ. Save writes what the boxes show, makes that the new stored_ and emits saved. An empty
 * listPath_ means no character, with boxes and button disabled.
 */
#include "characters/CharacterFactsPage.h"

#include "journal/CharacterProfile.h"
#include "widgets/GuiText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace hl::gui {

namespace {

// A choice box: "not known" first (an empty value), then each value with
// the text it is shown by.
QComboBox* FactBox(QWidget* parent, const char* objectName, const std::vector<std::pair<QString, QString>>& choices)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->addItem(QStringLiteral("not known"), QString());
    for (const auto& [value, text] : choices)
        box->addItem(text, value);
    return box;
}

// Makes choices whose stored value and shown text are the same word.
template <size_t N>
std::vector<std::pair<QString, QString>> Words(const std::array<const char*, N>& words)
{
    std::vector<std::pair<QString, QString>> choices;
    for (const char* word : words)
        choices.emplace_back(QString::fromLatin1(word), QString::fromLatin1(word));
    return choices;
}

// Selects the item holding the value. An empty value finds the "not known" item, whose data is
// empty too, so an unknown fact adds nothing to the box.
void Choose(QComboBox* box, const std::string& value)
{
    const int index = box->findData(ToQString(value));
    // A value the form does not offer (a journal written by a newer
    // program) shows as itself, so that saving keeps it.
    if (index < 0) {
        box->addItem(ToQString(value), ToQString(value));
        box->setCurrentIndex(box->count() - 1);
    } else {
        box->setCurrentIndex(index);
    }
}

std::string Chosen(const QComboBox* box) { return ToBytes(box->currentData().toString()); }

// Decides what counts as an unsaved change. A fact added to the form has to be added here, in
// ShownProfile and in ShowProfile, or changing it would not enable Save.
bool Same(const CharacterProfile& a, const CharacterProfile& b)
{
    return a.morality == b.morality && a.world == b.world && a.sex == b.sex && a.server == b.server;
}

} // namespace

CharacterFactsPage::CharacterFactsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("characterPage"));
    characterLabel = new QLabel(this);
    characterLabel->setObjectName(QStringLiteral("characterLabel"));
    characterLabel->setWordWrap(true);
    moralityBox = FactBox(this, "moralityBox", Words(Moralities));
    moralityBox->setToolTip(QStringLiteral("Which badges the character can earn: the who needs, route and roster "
                                           "answers leave out those its morality cannot earn"));
    originBox = FactBox(this, "originBox", Words(Worlds));
    originBox->setToolTip(QStringLiteral("The world the character was made in: a Praetorian-born character sees "
                                         "Praetorian names for some badges"));
    sexBox = FactBox(this, "sexBox", {{QStringLiteral("M"), QStringLiteral("male")},
                                      {QStringLiteral("F"), QStringLiteral("female")}});
    sexBox->setToolTip(QStringLiteral("Some badges have another name for a female character"));
    serverBox = FactBox(this, "serverBox", Words(Servers));
    saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("saveFactsButton"));
    saveButton->setToolTip(QStringLiteral("Keep these facts in the journal beside the badge lists"));
    resultLabel = new QLabel(this);
    resultLabel->setObjectName(QStringLiteral("factsResultLabel"));
    resultLabel->setWordWrap(true);
    resultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Morality:"), moralityBox);
    form->addRow(QStringLiteral("&Origin:"), originBox);
    form->addRow(QStringLiteral("Se&x:"), sexBox);
    form->addRow(QStringLiteral("Ser&ver:"), serverBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(resultLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(characterLabel);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch(1);

    for (QComboBox* box : {moralityBox, originBox, sexBox, serverBox})
        connect(box, &QComboBox::currentIndexChanged, this, &CharacterFactsPage::NoteChange);
    connect(saveButton, &QPushButton::clicked, this, &CharacterFactsPage::Save);
    // Puts the form in its no-character state; it comes last because it uses the widgets made
    // above.
    ShowCharacter({}, {}, {});
}

void CharacterFactsPage::ShowCharacter(const std::string& outputDir, const std::string& listPath, const QString& name)
{
    // The same character shown again (the lists were read again): a change
    // the player has not saved stays in the form.
    const bool same = outputDir == outputDir_ && listPath == listPath_;
    // Must be worked out before stored_ is replaced below. If "M" is stored and the player has
    // picked "F" without saving, reading the lists again leaves "F" in the box and only renews
    // stored_.
    const bool unsaved = same && !Same(ShownProfile(), stored_);
    outputDir_ = outputDir;
    listPath_ = listPath;
    // A message about the last save belongs to one character, so it goes when another is shown and
    // stays when the same one is refreshed.
    if (!same)
        resultLabel->clear();
    if (listPath.empty()) {
        characterLabel->setText(QStringLiteral("Choose a character in the table above."));
        stored_ = {};
    } else {
        characterLabel->setText(QStringLiteral("What is known of %1:").arg(name));
        stored_ = ProfileOfList(outputDir, listPath);
    }
    if (!unsaved)
        ShowProfile(stored_);
    for (QWidget* w : std::initializer_list<QWidget*>{moralityBox, originBox, sexBox, serverBox})
        w->setEnabled(!listPath.empty());
    // Called even though the boxes report their changes: when two characters have the same facts
    // no index changes and no signal comes, yet the button's state may have to.
    NoteChange();
}

CharacterProfile CharacterFactsPage::ShownProfile() const
{
    // The values are given by position, so their order must follow the fields of CharacterProfile;
    // the origin box supplies the world.
    return {Chosen(moralityBox), Chosen(originBox), Chosen(sexBox), Chosen(serverBox)};
}

void CharacterFactsPage::ShowProfile(const CharacterProfile& profile)
{
    Choose(moralityBox, profile.morality);
    Choose(originBox, profile.world);
    Choose(sexBox, profile.sex);
    Choose(serverBox, profile.server);
}

// Choosing the stored value again disables Save, since it compares values and does not record that
// a box was touched.
void CharacterFactsPage::NoteChange()
{
    saveButton->setEnabled(!listPath_.empty() && !Same(ShownProfile(), stored_));
}

void CharacterFactsPage::Save()
{
    if (listPath_.empty())
        return;
    const CharacterProfile profile = ShownProfile();
    try {
        SaveCharacterProfile(outputDir_, listPath_, profile, nullptr, Journal::ProfileParts::Every);
    } catch (const std::exception& e) {
        // stored_ is left as it was, so Save stays enabled and the player can try again.
        resultLabel->setText(ToQString(e.what()));
        return;
    }
    // Updated before the signal, so that a slot showing this character again finds no unsaved
    // change.
    stored_ = profile;
    NoteChange();
    emit saved();
    // Set after the signal, so nothing a directly connected slot does to the label can wipe it.
    resultLabel->setText(QStringLiteral("Saved."));
}

} // namespace hl::gui
