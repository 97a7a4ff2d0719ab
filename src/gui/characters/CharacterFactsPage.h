// The Characters window's "Character" page: what is known of the selected
// character (its morality, the world it was made in, its sex, its server),
// as a Badger import or the command line's `character` set it, in a small
// form the player can change. Saving writes the four facts as the form shows
// them into the journal beside the lists ("not known" clears a fact).
#pragma once

#include "journal/JournalCharacters.h"

#include <QWidget>

#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace hl::gui {

class CharacterFactsPage : public QWidget {
    Q_OBJECT
public:
    explicit CharacterFactsPage(QWidget* parent = nullptr);

    QLabel* characterLabel;
    QComboBox* moralityBox;
    QComboBox* originBox;
    QComboBox* sexBox;
    QComboBox* serverBox;
    QPushButton* saveButton;
    // What the last save did, or why it failed.
    QLabel* resultLabel;

    // Shows what the journal of `outputDir` knows of the character whose
    // list is `listPath`, named `name` (an empty path: no character chosen,
    // the form disabled).
    void ShowCharacter(const std::string& outputDir, const std::string& listPath, const QString& name);

    // The facts as the form shows them ("" for "not known").
    CharacterProfile ShownProfile() const;

public slots:
    // Writes the facts as the form shows them; emits saved() when written.
    void Save();

signals:
    void saved();

private:
    void ShowProfile(const CharacterProfile& profile);
    void NoteChange();

    std::string outputDir_;
    std::string listPath_;
    CharacterProfile stored_;   // as last read or written
};

} // namespace hl::gui
