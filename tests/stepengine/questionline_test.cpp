// The one reader of a question file's line: the text from character 7, "|" as a line break for
// the panel only, and a picture question's name in characters 14-19 with its text from 20.

#include "stepengine/questionline.h"

#include <gtest/gtest.h>

namespace {

using stepengine::QuestionText;
using stepengine::readQuestionLine;

TEST(QuestionLine, TextBreaksAndPictures)
{
    struct Case {
        const char16_t* line;
        bool lineBreaks;
        const char16_t* text;
        const char* picture;
        bool bad;
    };
    const Case cases[] = {
        { u"000103第一行|第二行", true, u"第一行\r\n第二行", "", false },
        { u"000103第一行|第二行", false, u"第一行|第二行", "", false }, // the demonstration's note
        { u"031003pictureqp0001参照|图片", true, u"参照|图片", "qp0001", false },
        { u"031003pictureqp0001参照|图片", false, u"参照|图片", "qp0001", false },
        { u"031003Pictureqp0001参照", true, u"Pictureqp0001参照", "", false }, // exact case
        { u"031003picture../..x文字", true, u"文字", "../..x", true },
        { u"031003picturea\\b001文字", true, u"文字", "a\\b001", true },
        { u"031003picture", true, u"", "", true },
        { u"0001", true, u"", "", false }, // a line shorter than its text field
        { u"", true, u"", "", false },
        { u"000103", true, u"", "", false }, // the text field would begin just past the end
        { u"0001037", true, u"7", "", false },
        // Without the whole mark at character 7 the line is a text question, read whole.
        { u"031003pictur", true, u"pictur", "", false },
        { u"0310031pictureqp0001文字", true, u"1pictureqp0001文字", "", false },
        { u"03100pictureqp0001文字", false, u"ictureqp0001文字", "", false }, // a character early
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        SCOPED_TRACE(line.toStdString());
        const QuestionText t = readQuestionLine(line, c.lineBreaks);
        EXPECT_EQ(t.text, QString::fromUtf16(c.text));
        EXPECT_EQ(t.picture, QString::fromLatin1(c.picture));
        EXPECT_EQ(t.pictureQuestion, *c.picture != 0 || c.bad);
        EXPECT_EQ(t.badPicture, c.bad);
    }
}

} // namespace
