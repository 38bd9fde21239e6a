#include "tests/app/AppTestSupport.h"

#include "dictionary/qt/WordListModel.h"

namespace pelorin::test {

QStringList listedWords(const TForm1 &form) {
    QStringList words;
    const auto *model = form.ListWordItems;
    for (int row = 0; row < model->rowCount(); ++row)
        words << model->data(model->index(row)).toString();
    return words;
}

} // namespace pelorin::test
