#include "platform/InOutError.h"

#include <cerrno>

namespace pelorin {
namespace {

// The Windows error numbers that the run-time reports for the usual POSIX causes.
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
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return InOutError::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
        return InOutError::kDiskFull;
    case ENAMETOOLONG:
        return InOutError::kFileNameTooLong;
    case EFBIG:
        return InOutError::kFileTooLarge;
    default:
        return err;
    }
}

} // namespace

InOutError InOutError::fromErrno(int err) {
    const int code = windowsCode(err);
    switch (code) {
    case kFileNotFound:
        return InOutError("Файл не найден", code);
    case kAccessDenied:
        return InOutError("В доступе к файлу отказано", code);
    case kFileTooLarge:
        return InOutError("Файл слишком велик", code);
    default:
        return InOutError("Ошибка ввода/вывода " + std::to_string(code), code);
    }
}

InOutError InOutError::cannotOpen(const std::filesystem::path &file) {
    return InOutError("Не могу открыть файл " + file.string(), 0);
}

InOutError InOutError::cannotCreate(const std::filesystem::path &file) {
    return InOutError("Не могу создать файл " + file.string(), 0);
}

InOutError InOutError::cannotWrite(const std::filesystem::path &file) {
    return InOutError("Не могу записать в " + file.string(), 0);
}

InOutError InOutError::busy() {
    return InOutError(
        "Файлы словаря сейчас записывает другая программа; ничего не изменено, попробуйте ещё раз",
        kLockViolation);
}

InOutError InOutError::notAWord() {
    return InOutError("В слове есть управляющий символ; такое слово нельзя записать в словарь",
                      kInvalidData);
}

} // namespace pelorin
