/*
 * Finds one menu's fifteen-line block in the menu file from a family digit and a menu digit, and
 * parses it into nine wm100 entries. readContextMenu reads the file and passes its lines to
 * contextMenuOf, which takes the block; menuOfBlock then builds the entries, using splitItems for
 * the item lines. menuOpenedBy works out which menu a step opens and which code to judge against.
 * menuFileAnswers rebuilds that menu from the file's lines and looks for a shown, non-separator
 * item that choiceMatches.
 */
#include "menus/menufile.h"

#include "platform/text.h"
#include "stepengine/steprecord.h"

#include <algorithm>

namespace menus {

namespace {
    // Family digits 3..6 are families 1..4 of the file; anything else is family 0.
    int familyNumber(int familyDigit)
    {
        // Example: family digit 5 is family 3; 2 or 7 give family 0.
        return familyDigit >= 3 && familyDigit <= 6 ? familyDigit - 2 : 0;
    }

    // Lines before the block; a negative start reads from the first line.
    int linesBefore(int familyDigit, int menuDigit)
    {
        const int s
            = (familyNumber(familyDigit) - 1) * kFamilyLines + (menuDigit - 1) * kBlockLines;
        return std::max(s, 0);
    }

    const QString kAbsent = QStringLiteral("0");
}

LineRange blockLines(int familyDigit, int menuDigit)
{
    const int s = linesBefore(familyDigit, menuDigit);
    return { s + 1, s + kBlockLines };
}

QStringList splitItems(const QString& line)
{
    QStringList tokens;
    qsizetype from = 0;
    // Stops at ten tokens, dropping the rest. Example: "a|b||-" gives "a", "b", "" and "-". A line
    // with no bar gives one token, even when it is empty.
    while (tokens.size() < kMaxItems) {
        const qsizetype bar = line.indexOf(u'|', from);
        if (bar < 0) {
            tokens << line.mid(from);
            break;
        }
        tokens << line.mid(from, bar - from);
        from = bar + 1;
    }
    return tokens;
}

ContextMenu menuOfBlock(const QStringList& block)
{
    // n counts from 1; a line past the block's end reads as empty.
    const auto line = [&](int n) { return n <= block.size() ? block[n - 1] : QString(); };
    ContextMenu menu;
    for (int g = 0; g < kEntries; ++g) {
        const EntryLines& where = kEntryLines[g];
        MenuEntry& e = menu.entries[g];
        e.cascade = where.captionLine != 0;
        // Only the caption of a cascade entry, or the line of an item group, can say "absent";
        // a submenu's item line "0" is one item captioned "0".
        const QString& head = e.cascade ? line(where.captionLine) : line(where.itemLine);
        if (head == kAbsent)
            continue;
        e.visible = true;
        if (e.cascade)
            e.caption = head;
        // A visible cascade with an empty item line still gets one item with an empty caption.
        e.items = splitItems(line(where.itemLine));
    }
    return menu;
}

plat::Result<ContextMenu> readContextMenu(const QString& menuFile, int familyDigit, int menuDigit)
{
    auto lines = plat::readLines(menuFile);
    if (!lines.ok())
        return lines.error();
    auto menu = contextMenuOf(lines.value(), familyDigit, menuDigit);
    if (!menu.ok())
        return plat::Error { menu.error().number, menuFile + menu.error().description };
    return menu;
}

plat::Result<ContextMenu> contextMenuOf(const QStringList& all, int familyDigit, int menuDigit)
{
    const int before = linesBefore(familyDigit, menuDigit);
    if (all.size() <= before)
        return plat::Error { plat::err::InputPastEndOfFile,
            QStringLiteral(" ends at line %1 before menu %2%3 (line %4)")
                .arg(all.size())
                .arg(familyDigit)
                .arg(menuDigit)
                .arg(before + 1) };
    return menuOfBlock(all.mid(before, kBlockLines));
}

bool isMenuFile(const QByteArray& bytes)
{
    return plat::isCrLfLines(bytes)
        && plat::isAllTextLines(plat::splitLines(plat::decodeGbk(bytes)));
}

int menuCodeOfStep(const stepengine::StepRecord& step)
{
    const auto d = step.descriptor(stepengine::field::MenuOfDescriptor);
    // An "R" descriptor supplies the code; any other kind falls back to the ActionCode.
    if (d.kind == u'R')
        return d.menuCode;
    return step.number(stepengine::field::ActionCode);
}

bool choiceMatches(int menuCode, int menuNo, int position, int index)
{
    const stepengine::MenuCode asked = stepengine::MenuCode::of(menuCode);
    return asked.menu == menuNo && asked.entry == position && asked.item == index;
}

std::optional<StepMenu> menuOpenedBy(const stepengine::StepRecord& step)
{
    const int judged = menuCodeOfStep(step);
    const auto named = step.descriptor(stepengine::field::MenuOfDescriptor);
    const int family = stepengine::MenuCode::of(judged).family;
    // A menu named by the "R" field wins over the ActionCode. Either way the family comes from the
    // judged code, not from the code that opens the menu.
    if (named.kind == u'R' && stepengine::isContextMenuCode(named.menuCode))
        return StepMenu { family, stepengine::MenuCode::of(named.menuCode).menu, judged };
    const int action = step.number(stepengine::field::ActionCode);
    if (stepengine::isContextMenuStep(action))
        return StepMenu { family, stepengine::MenuCode::of(action).menu, judged };
    return std::nullopt;
}

bool menuFileAnswers(const QStringList& fileLines, const StepMenu& menu)
{
    const plat::Result<ContextMenu> shown
        = contextMenuOf(fileLines, menu.familyDigit, menu.menuDigit);
    if (!shown.ok())
        return false;
    // Positions count from 1 for at() and choiceMatches; items count from 0.
    for (int g = 1; g <= kEntries; ++g) {
        const MenuEntry& entry = shown.value().at(g);
        if (!entry.visible)
            continue;
        for (int i = 0; i < entry.items.size(); ++i)
            if (!isSeparator(entry.items[i]) && choiceMatches(menu.judged, menu.menuDigit, g, i))
                return true;
    }
    return false;
}

} // namespace menus
