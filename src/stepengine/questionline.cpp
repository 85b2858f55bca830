#include "stepengine/questionline.h"

#include "platform/text.h"

namespace stepengine {

QuestionText readQuestionLine(const QString& line, bool lineBreaks)
{
    QuestionText out;
    const QString t = plat::mid(line, 7);
    if (t.left(7) == QStringLiteral("picture")) {
        out.pictureQuestion = true;
        out.picture = plat::mid(t, 8, 6);
        out.text = plat::mid(t, 14);
        // The name is joined to the module folder: only a plain name may name a picture.
        out.badPicture = out.picture.isEmpty() || out.picture.contains(u'/')
            || out.picture.contains(u'\\') || out.picture.contains(u':')
            || out.picture.startsWith(u'.');
        return out;
    }
    if (!lineBreaks) {
        out.text = t;
        return out;
    }
    out.text.reserve(t.size() + 8);
    for (const QChar c : t) {
        if (c == u'|')
            out.text += QStringLiteral("\r\n");
        else
            out.text += c;
    }
    return out;
}

} // namespace stepengine
