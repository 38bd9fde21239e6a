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

    // The Windows error number of the cause (one of the codes below or another), or 0 for
    // the whole-file reader and writer, which report only the file's name.
    int code() const noexcept { return m_code; }

    // The Windows error numbers that the run-time reports for the usual causes.
    static constexpr int kFileNotFound = 2;
    static constexpr int kPathNotFound = 3;
    static constexpr int kTooManyOpenFiles = 4;
    static constexpr int kAccessDenied = 5;
    static constexpr int kInvalidData = 13;
    static constexpr int kLockViolation = 33;
    static constexpr int kDiskFull = 112;
    static constexpr int kFileNameTooLong = 206;
    static constexpr int kFileTooLarge = 223;

    // The line-by-line operations: "Файл не найден", "В доступе к файлу отказано",
    // "Файл слишком велик" (EFBIG), otherwise "Ошибка ввода/вывода %d".
    static InOutError fromErrno(int err);
    // "Не могу открыть файл %s" / "Не могу создать файл %s" / "Не могу записать в %s".
    static InOutError cannotOpen(const std::filesystem::path &file);
    static InOutError cannotCreate(const std::filesystem::path &file);
    static InOutError cannotWrite(const std::filesystem::path &file);

    // Another writer holds the lock of the dictionary's files for longer than a writer waits
    // (kLockViolation); the writer has changed nothing.
    static InOutError busy();
    // A word that the dictionary's files cannot hold as one word (a control character in
    // it; kInvalidData); nothing has been changed.
    static InOutError notAWord();

private:
    int m_code;
};

} // namespace pelorin
