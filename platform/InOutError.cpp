/*
 * Turns an errno value into an exception that carries a run-time error number, a Russian message
 * and the original errno. The mapping to numbers loses detail, since several causes can share one,
 * so the errno is stored beside the number and causeInWords() works from it later. Errors that
 * name a file take number 0 and put the path in their text; their number is worked out only when
 * the cause is asked for. The errors about the dictionary's files have fixed texts and no errno.
 */
#include "platform/InOutError.h"

#include <cerrno>
#include <cstring>

namespace pelorin {
namespace {

// The run-time's error number for a POSIX cause: the Windows error of the same cause, the
// run-time's own number where it has one (a full disk), and a number of its own for every
// cause Windows has no error for, so that no cause reads as another one's number.
int windowsCode(int err) {
    switch (err) {
    case ENOENT:
        return InOutError::kFileNotFound;
    case ENOTDIR:
        return InOutError::kPathNotFound;
    case EMFILE:
    case ENFILE:
        return InOutError::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
        return InOutError::kAccessDenied;
    case EBADF:
        return 6; // ERROR_INVALID_HANDLE
    case ENOMEM:
        return 8; // ERROR_NOT_ENOUGH_MEMORY
    case EXDEV:
        return 17; // ERROR_NOT_SAME_DEVICE
    case EROFS:
        return 19; // ERROR_WRITE_PROTECT
    case ETXTBSY:
        return 32; // ERROR_SHARING_VIOLATION
    // On Linux EAGAIN has this same value, so a separate case for it would not compile.
    case EWOULDBLOCK:
        return InOutError::kLockViolation;
    case ENOTSUP:
    case ENOSYS:
        return 50; // ERROR_NOT_SUPPORTED
    case ENXIO:
    case ENODEV:
        return 55; // ERROR_DEV_NOT_EXIST
    case EEXIST:
        return 80; // ERROR_FILE_EXISTS
    case EINVAL:
        return 87; // ERROR_INVALID_PARAMETER
    case ENOSPC:
    case EDQUOT:
        return InOutError::kDiskFull;
    case ENOTEMPTY:
        return 145; // ERROR_DIR_NOT_EMPTY
    case EBUSY:
        return 170; // ERROR_BUSY
    case ENAMETOOLONG:
        return InOutError::kFileNameTooLong;
    case EFBIG:
        return InOutError::kFileTooLarge;
    case EIO:
        return 1117; // ERROR_IO_DEVICE
    case EMLINK:
        return 1142; // ERROR_TOO_MANY_LINKS
    case ELOOP:
        return 1921; // ERROR_CANT_RESOLVE_FILENAME
    default:
        // Adding the base keeps an unmapped errno off the Windows numbers: EPIPE, 32 on Linux,
        // becomes 536870944, where a bare 32 would read as the sharing violation above.
        return InOutError::kSystemErrorBase + err;
    }
}

// Returns null for a cause without a text here, which the caller must test before using the
// result.
const char *causeText(int err) {
    switch (err) {
    case ENOENT:
        return "файл не найден";
    case ENOTDIR:
        return "часть пути - не папка";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case EACCES:
    case EPERM:
        return "в доступе к файлу отказано";
    case EISDIR:
        return "это папка, а не файл";
    case EROFS:
        return "файловая система доступна только для чтения";
    case ENOSPC:
        return "на диске нет места";
    case EDQUOT:
        return "исчерпана дисковая квота";
    case EIO:
        return "ошибка ввода-вывода устройства";
    case EFBIG:
        return "файл слишком велик";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
    case ELOOP:
        return "слишком много символических ссылок";
    case ENXIO:
    case ENODEV:
        return "нет такого устройства";
    case EBUSY:
        return "файл занят";
    case ENOMEM:
        return "не хватает памяти";
    default:
        return nullptr;
    }
}

} // namespace

// Works on a copy, so the number, the errno and the message carry over and the original keeps its
// own file.
InOutError InOutError::about(const std::filesystem::path &file) const {
    InOutError e = *this;
    e.m_file = file;
    return e;
}

// For an error with number 0 the answer comes from a fresh fromErrno() error, so the path in
// what() drops out: cannotOpen with EIO gives "Ошибка ввода/вывода 1117 (ошибка ввода-вывода
// устройства)". That inner call goes no deeper, because windowsCode gives no 0 for a positive
// errno.
std::string InOutError::causeInWords() const {
    // A file named without its cause: the cause as the run-time says it.
    if (m_code == 0 && m_cause != 0)
        return fromErrno(m_cause).causeInWords();
    // The run-time's own texts say the cause already; a bare number gets its words.
    if (m_cause == 0 || m_code == kFileNotFound || m_code == kAccessDenied || m_code == kDiskFull ||
        m_code == kFileTooLarge)
        return what();
    const char *text = causeText(m_cause);
    // The text from strerror may sit in a buffer that a later call overwrites; here it is copied
    // into the result at once.
    return std::string(what()) + " (" + (text ? text : std::strerror(m_cause)) + ")";
}

InOutError InOutError::fromErrno(int err) {
    const int code = windowsCode(err);
    // The message has to be chosen before the object exists, since runtime_error fixes what() at
    // construction.
    InOutError e = [&] {
        switch (code) {
        case kFileNotFound:
            return InOutError("Файл не найден", code);
        case kAccessDenied:
            return InOutError("В доступе к файлу отказано", code);
        case kDiskFull:
            return InOutError("Диск заполнен", code);
        case kFileTooLarge:
            return InOutError("Файл слишком велик", code);
        default:
            return InOutError("Ошибка ввода/вывода " + std::to_string(code), code);
        }
    }();
    // Kept because the number cannot be turned back: EACCES, EPERM and EISDIR all give 5.
    e.m_cause = err;
    return e;
}

InOutError InOutError::named(std::string message, const std::filesystem::path &file, int cause) {
    // Number 0 together with a nonzero cause is what sends causeInWords() to fromErrno(); with
    // cause 0 it returns this message unchanged.
    InOutError e(std::move(message) + file.string(), 0);
    e.m_file = file;
    e.m_cause = cause;
    return e;
}

InOutError InOutError::cannotOpen(const std::filesystem::path &file, int cause) {
    return named("Не могу открыть файл ", file, cause);
}

InOutError InOutError::cannotCreate(const std::filesystem::path &file, int cause) {
    return named("Не могу создать файл ", file, cause);
}

InOutError InOutError::cannotWrite(const std::filesystem::path &file, int cause) {
    return named("Не могу записать в ", file, cause);
}

// The cause stays 0, so causeInWords() adds nothing to this sentence.
InOutError InOutError::busy() {
    return InOutError(
        "Файлы словаря сейчас записывает другая программа; ничего не изменено, попробуйте ещё раз",
        kLockViolation);
}

InOutError InOutError::changeCompleted(const std::filesystem::path &keptFile) {
    InOutError e("Прерванное изменение файлов словаря нельзя было отменить: нет старого файла " +
                     keptFile.filename().string() +
                     ", сохранённого для отмены (Файл не найден). Изменение доведено до конца: "
                     "в файлах словаря слова прерванной записи. Эта запись ничего не изменила, "
                     "повторите её",
                 kChangeCompleted);
    // The message shows only the last part of the path; the whole path is available through
    // file().
    e.m_file = keptFile;
    return e;
}

// The refusal is told in the message itself and no errno is stored, so cause() is 0 and callers
// must recognise this error by its number.
InOutError InOutError::othersChange(const std::filesystem::path &record) {
    InOutError e("В папке словаря прерванное изменение другого пользователя (" +
                     record.filename().string() +
                     "), которое вам не отменить (В доступе к файлу отказано). Ничего не "
                     "изменено: его отменит следующая запись словаря тем пользователем",
                 kOthersChange);
    e.m_file = record;
    return e;
}

InOutError InOutError::notAWord() {
    return InOutError("В слове есть управляющий символ; такое слово нельзя записать в словарь",
                      kInvalidData);
}

} // namespace pelorin
