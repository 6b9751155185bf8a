#include <string_view>

#include "app/App.h"
#include "conversion/CommandLine.h"
#include "conversion/OutputPath.h"
#include "framework/FileIdentity.h"
#include "framework/FolderItem.h"
#include "framework/Int32Math.h"
#include "framework/Shell.h"
#include "framework/Strings.h"
#include "framework/ToolbarItem.h"
#include "listview/CustomCellListbox.h"
#include "mainwindow/Main.h"

namespace {

template <class T>
const std::shared_ptr<T>& NotNil(const std::shared_ptr<T>& object, const char* what) {
    if (!object) {
        throw fw::NilObjectException(what);
    }
    return object;
}

// The bundle's Resources folder as a plain path: the executable's folder's parent +
// "/Resources".
std::string ResourcesPath() {
    const auto app = NotNil(App::Current(), "no application object");
    const auto executable = NotNil(app->ExecutableFile(), "no executable file");
    const auto folder = NotNil(executable->Parent(), "the executable has no folder");
    const auto contents = NotNil(folder->Parent(), "the executable's folder has no parent");
    return fw::ReplaceAll(contents->ShellPath() + "/Resources", "\\ ", " ");
}

// Whether a row of the list is the file of this folder and name. Both texts are compared in
// place, with no path built per row: each search starts where the other stopped, at a row that
// matches one of the two columns, so together they read each row about once however many rows
// share the name or the folder.
bool ListNames(const CustomCellListbox& list, std::string_view folder, std::string_view name) {
    for (fw::Int32 row = list.FindRow(0, name); row >= 0; row = list.FindRow(0, name, row)) {
        const fw::Int32 inFolder = list.FindRow(2, folder, row);
        if (inFolder == row) {
            return true;
        }
        if (inFolder < 0) {
            return false;
        }
        row = inFolder;
    }
    return false;
}

}  // namespace

bool Main::OutputTaken(std::string_view folder, std::string_view name, const std::string& input) {
    // What is taken is a file, as the file system tells it, not a text: a file system that
    // ignores letter case, or a folder reached through a link, gives one file many texts. A
    // name that reaches no file yet harms nothing, and that one look is all that most outputs
    // cost.
    const std::string path = std::string(folder).append("/").append(name);
    const auto file = fw::IdentityOf(path);
    if (!file) {
        return false;
    }
    // The row's own text still counts where its file was replaced since it was added.
    if (ListNames(AlternatingList1(), folder, name) || ListsFile(*file) ||
        WrittenFromAnother(path, *file, input)) {
        return true;
    }
    // Where the file system found the file by the name in another letter case, rows and
    // outputs know it by the folder's own name for it.
    const std::string stored = fw::StoredName(std::string(folder), std::string(name));
    return stored != name && OutputTaken(folder, stored, input);
}

bool Main::ListsFile(const fw::FileIdentity& file) {
    // The identities are those that the files had when their rows were added, so each row found
    // by one is asked again: a row whose path now reaches another file (its own moved or
    // deleted, its inode perhaps a new file's since) no longer holds this one. Row numbers are
    // never given out again, so a number that no row holds is gone for good.
    CustomCellListbox& list = AlternatingList1();
    for (std::size_t k = 0; k < listedFiles.size();) {
        if (listedFiles[k].file != file) {
            ++k;
            continue;
        }
        const fw::Int32 row = list.FindRow(6, fw::Str(listedFiles[k].number));
        if (row < 0) {
            listedFiles[k] = listedFiles.back();
            listedFiles.pop_back();
            continue;
        }
        if (fw::IdentityOf(InputPathOf(row)) == file) {
            return true;
        }
        ++k;
    }
    return false;
}

bool Main::WrittenFromAnother(const std::string& path, const fw::FileIdentity& file,
                              const std::string& input) const {
    // The same source by another path replaces its own output; its identity is asked for only
    // when an output of another text is found.
    const auto another = [&](const std::string& output) {
        const WrittenOutput& made = cWrittenFrom.at(output);
        return made.source != input &&
               (!made.sourceFile || fw::IdentityOf(input) != made.sourceFile);
    };
    if (cWrittenFrom.count(path) != 0) {
        return another(path);
    }
    // An output that this path reaches by another text, by its inode: asked again, since a file
    // that is gone leaves its inode to a new one.
    const auto at = cWrittenAt.find(file);
    return at != cWrittenAt.end() && fw::IdentityOf(at->second) == file && another(at->second);
}

std::string Main::InputPathOf(fw::Int32 row) const {
    return AlternatingList1().Cell(row, 2) + "/" + AlternatingList1().Cell(row, 0);
}

void Main::TBConvert_Action(fw::ToolbarItem&) {
    if (AlternatingList1().ListCount() > 0) {
        TBConvert().SetEnabled(false);
        TransCoding(0);
    }
}

void Main::TransCoding(fw::Int32 i) {
    // The rows as they are now: the first "Ready" row from the start index down, and past the
    // end of the list the first one from the top. So one press of Convert reaches every row
    // that is "Ready", also those added during the run and those sorted or dragged above the
    // row that was converting.
    if (i < 0) {
        throw fw::OutOfBoundsException("row " + fw::Str(i));
    }
    CustomCellListbox& list = AlternatingList1();
    for (fw::Int32 from = i;;) {
        fw::Int32 row = list.FindRow(7, "Ready", from);
        if (row < 0 && from > 0) {
            row = list.FindRow(7, "Ready", 0, from);
        }
        if (row < 0) {
            TBConvert().SetEnabled(true);
            return;
        }

        const fw::Int32 number = fw::ToInt32(fw::Val(list.Cell(row, 6)));
        const std::string input = InputPathOf(row);
        const fw::Int32 rating =
            fw::VariantCast<CustomListboxCell>(list.CellTag(row, 3))->getValue();
        const fw::Int32 slot = fw::WrapSub(rating, 1);
        if (slot < 0 || static_cast<std::size_t>(slot) >= bitrate.size()) {
            throw fw::OutOfBoundsException("no bit rate for the rating " + fw::Str(rating));
        }
        const fw::Int32 rate = bitrate[static_cast<std::size_t>(slot)];
        const auto output =
            OutputPath(input, rate, [&](std::string_view folder, std::string_view name) {
                return OutputTaken(folder, name, input);
            });
        if (!output) {
            // Both names an output may take are taken; neither is written, and the run goes on
            // without this row.
            list.SetCell(row, 7, "Failed");
            from = row + 1;
            continue;
        }
        const std::string resources = ResourcesPath();

        Duration = 0;
        cAudioIndex = row;
        cAudioNo = number;
        cOutputPath = *output;

        WinShell().Execute(FfmpegCommandLine(resources, input, rate, *output));
        list.SetCell(row, 7, "Converting...");
        return;
    }
}
