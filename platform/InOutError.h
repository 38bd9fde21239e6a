#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace pelorin {

// The run-time's input/output error: the one exception the core throws for file trouble.
// what() is the user-facing Russian text in UTF-8.
class InOutError : public std::runtime_error {
public:
    InOutError(std::string message, int code)
        : std::runtime_error(std::move(message)), m_code(code) {}

    // The run-time's error number of the cause (one of the codes below or another), or 0 for
    // the whole-file reader and writer, which report only the file's name.
    int code() const noexcept { return m_code; }
    // The system's error number of the cause (errno), 0 when there is none (busy, not a word).
    int cause() const noexcept { return m_cause; }
    // The file the error is about, when one is known; empty otherwise.
    const std::filesystem::path &file() const noexcept { return m_file; }
    // The same error about `file`; what() does not change.
    InOutError about(const std::filesystem::path &file) const;

    // The error with its cause in words, for a reader of pelorin-cli's messages: what(),
    // and after an error number the cause ("Ошибка ввода/вывода 1117 (ошибка ввода-вывода
    // устройства)").
    std::string causeInWords() const;

    // The error numbers that the run-time reports for the usual causes. Those below 100 and
    // above 101 are Windows error numbers; 101 is the run-time's own "disk write error".
    static constexpr int kFileNotFound = 2;
    static constexpr int kPathNotFound = 3;
    static constexpr int kTooManyOpenFiles = 4;
    static constexpr int kAccessDenied = 5;
    static constexpr int kInvalidData = 13;
    static constexpr int kLockViolation = 33;
    static constexpr int kDiskFull = 101;
    static constexpr int kFileNameTooLong = 206;
    static constexpr int kFileTooLarge = 223;
    // The repair of a change of the dictionary's files that was cut short: it was completed
    // rather than undone (changeCompleted), or it is another user's that this user may not
    // repair (othersChange). Numbers of the program's own, below the system errors'.
    static constexpr int kChangeCompleted = 0x1FFFFFF0;
    static constexpr int kOthersChange = 0x1FFFFFF1;
    // A system error with no Windows counterpart: this base plus its errno, so that no two
    // causes share a number (Windows keeps numbers with bit 29 set for applications).
    static constexpr int kSystemErrorBase = 0x20000000;

    // The line-by-line operations: "Файл не найден", "В доступе к файлу отказано",
    // "Диск заполнен", "Файл слишком велик" (EFBIG), otherwise "Ошибка ввода/вывода %d".
    static InOutError fromErrno(int err);
    static InOutError fromErrno(int err, const std::filesystem::path &file) {
        return fromErrno(err).about(file);
    }
    // "Не могу открыть файл %s" / "Не могу создать файл %s" / "Не могу записать в %s". The
    // cause, when given, is kept for causeInWords().
    static InOutError cannotOpen(const std::filesystem::path &file, int cause = 0);
    static InOutError cannotCreate(const std::filesystem::path &file, int cause = 0);
    static InOutError cannotWrite(const std::filesystem::path &file, int cause = 0);

    // Another writer holds the lock of the dictionary's files for longer than a writer waits
    // (kLockViolation); the writer has changed nothing.
    static InOutError busy();
    // A change cut short whose old file kept for its undo (`keptFile`) is gone: it has been
    // completed instead, so the files hold that change; this writer changed nothing else.
    static InOutError changeCompleted(const std::filesystem::path &keptFile);
    // The record of a change cut short (`record`) that another user left and this user may
    // neither undo nor complete (kOthersChange): nothing has been changed.
    static InOutError othersChange(const std::filesystem::path &record);
    // Whether the error is one of the two above: what the writer's user must be told as it is.
    bool aboutACutShortChange() const noexcept {
        return m_code == kChangeCompleted || m_code == kOthersChange;
    }
    // A word that the dictionary's files cannot hold as one word (a control character in
    // it; kInvalidData); nothing has been changed.
    static InOutError notAWord();

private:
    static InOutError named(std::string message, const std::filesystem::path &file, int cause);

    int m_code;
    int m_cause = 0;
    std::filesystem::path m_file;
};

} // namespace pelorin
