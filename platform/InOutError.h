#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace pelorin {

// The run-time's input/output error: the one exception the core throws for file trouble.
// what() is the user-facing Russian text in UTF-8.
class InOutError : public std::runtime_error {
public:
    InOutError(std::string message, int code) : std::runtime_error(std::move(message)), m_code(code) {}

    // The Windows error number of the cause (2 file not found, 5 access denied, ...), or 0
    // for the whole-file reader and writer, which report only the file's name.
    int code() const noexcept { return m_code; }

    // The line-by-line operations: "Файл не найден", "В доступе к файлу отказано",
    // "Файл слишком велик" (EFBIG), otherwise "Ошибка ввода/вывода %d".
    static InOutError fromErrno(int err);
    // "Не могу открыть файл %s" / "Не могу создать файл %s" / "Не могу записать в %s".
    static InOutError cannotOpen(const std::filesystem::path &file);
    static InOutError cannotCreate(const std::filesystem::path &file);
    static InOutError cannotWrite(const std::filesystem::path &file);
    static constexpr int kLockViolation = 33;

    // Another writer holds the lock of the dictionary's files for longer than a writer waits
    // (code 33, a lock violation); the writer has changed nothing.
    static InOutError busy();
    // A word that the dictionary's files cannot hold as one word (a control character in
    // it; code 13, invalid data); nothing has been changed.
    static InOutError notAWord();

private:
    int m_code;
};

} // namespace pelorin
