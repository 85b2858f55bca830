#pragma once

// A line of an exercise's question file as a reader shows it. The panel, the demonstration's
// note and the score sheet all take a question's text and picture from here, so the positions
// of the text and of the picture name are written once.

#include <QString>

namespace stepengine {

struct QuestionText {
    QString text; // what the text box shows
    QString picture; // a picture question's six-character picture name; empty otherwise
    bool pictureQuestion = false;
    bool badPicture = false; // the name is not a plain file name: no picture is loaded
};

// Reads a question line: the text from character 7; "|" becomes a line break when
// `lineBreaks` (the panel) and stays as it is otherwise (the demonstration's note, the score
// sheet). A line whose text begins "picture" names its picture in the next six characters and
// its text follows them, from character 20, where a "|" always stays as it is.
QuestionText readQuestionLine(const QString& line, bool lineBreaks);

} // namespace stepengine
