#pragma once

// The question bank checked as its uses read it. The updater asks it of the bank an update would
// leave (the files on disk with the update's files laid over them), the whole bank, before it
// replaces anything; a fixed paper's start asks it of its paper. The check reads a step file
// only where a practice reads it: the step lines the question lists name, through the step
// loader's own numbering and reading of a line (questionset.h, steprecord.h), and the step
// lines of the questions a fixed paper builds, built as its start builds them. Lines no set
// names (padding, a blank last line) are never looked at.
//
// The unit launch does not ask it: a unit starts when its two files hold each other (the launch's
// check of its set, by the same count, setFilesHeld), and a picture, menu or answer line a step
// lacks is reported when the step shows it, as the practice does. The update asks more, so that
// no file of an update brings a fault the bank did not have.
//
// What each file needs of the others:
// - the paper file (288891): its unit sizes are numbers, ver.txt names every unit it declares,
//   each unit's question list holds as many questions as it gives the unit, and each fixed
//   paper's ids build a whole paper (40 questions) out of the units' files;
// - a unit's question list: its step file holds every step line the list names, and each
//   question's last step line is the end of a question;
// - a unit's step file, on the lines a set reads: sMenu.sys answers every context menu they
//   open, every screen picture they put up is there and reads as the step loader reads it, and
//   the answer file has the greatest line they read;
// - ver.txt: it gives the module's values and its unit names.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace shell {

// The bank's files by their path under the program folder, "/" separated ("tx/288820.mxy",
// "sMenu.sys"), found in any case as the program finds its files. A file may be laid over by
// another file (a staged download) that is read in its place.
class BankView {
public:
    // `dataFolder`: the module data folder's name under the program folder ("tx").
    BankView(QString programDir, QString dataFolder);

    void layOver(const QString& file, const QString& path);
    void lift(const QString& file); // read from disk again
    bool laidOver(const QString& file) const;

    // The file's bytes; nothing when it is not there, cannot be read or is past the data-file
    // limit.
    std::optional<QByteArray> bytes(const QString& file) const;
    std::optional<QStringList> lines(const QString& file) const;
    // Whether the picture is there and loads as the step loader loads it: its header and size
    // read as the deferred decode reads them, the cached pictures left as they are.
    bool pictureLoads(const QString& file) const;

    // A file of the data folder by its name without ".mxy".
    QString dataFile(const QString& stem) const;
    // How two names of one file compare: in any case.
    static QString key(const QString& file);

private:
    QString pathOf(const QString& file) const;

    QString programDir_ {};
    QString dataFolder_ {};
    QHash<QString, QString> over_ {}; // key -> the path read instead
    mutable QHash<QString, std::optional<QByteArray>> read_ {}; // by the path read
    mutable QHash<QString, bool> loads_ {}; // by the path read: the bank is checked many times
};

// One need of a file that the bank does not meet.
struct BankFault {
    int unit = -1; // the unit whose use fails; -1 for the module as a whole or a fixed paper
    QString needer {}; // the file that needs something
    QString needed {}; // what it needs of another file; empty when it fails by itself
    QString why {}; // for the run log
    QString said {}; // for the learner, naming the files
    // One fault is the same need failing the same way: the updater tells the faults an update
    // adds from those the bank had without it.
    friend bool operator==(const BankFault&, const BankFault&) = default;
};

// The faults of the bank `view` shows, for unit `unit` or for every unit and fixed paper the
// paper file declares. Only needs in which a file `concerned` names takes part are looked at
// (every need when it is empty). The updater asks of every need, of the bank with and without
// its files: a need can fail through a file that does not take part in it (a unit the paper
// file adds).
std::vector<BankFault> checkBank(const BankView& view, std::optional<int> unit = std::nullopt,
    const std::function<bool(const QString& file)>& concerned = {});

// What the start of fixed paper `paper` (from 0) needs of the bank, the same need the whole
// check asks of it: its ids build a whole paper out of the units' files.
std::vector<BankFault> checkPaperStart(const BankView& view, int paper);

} // namespace shell
