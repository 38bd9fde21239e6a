#include "platform/InOutError.h"

#include <cerrno>

namespace pelorin {
namespace {

// The Windows error numbers that the run-time reports for the usual POSIX causes.
int windowsCode(int err) {
    switch (err) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return 5;
    case ENOSPC:
    case EDQUOT:
        return 112;
    case ENAMETOOLONG:
        return 206;
    case EFBIG:
        return 223;
    default:
        return err;
    }
}

} // namespace

InOutError InOutError::fromErrno(int err) {
    const int code = windowsCode(err);
    switch (code) {
    case 2:
        return InOutError("Файл не найден", code);
    case 5:
        return InOutError("В доступе к файлу отказано", code);
    case 223:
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
    return InOutError("В слове есть управляющий символ; такое слово нельзя записать в словарь", 13);
}

} // namespace pelorin
