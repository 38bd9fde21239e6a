// The game panel of the main window. The game itself is not built yet: its buttons leave
// everything as it is.
#include "app/Unit1.h"

void TForm1::BitBtn1Click() {}

void TForm1::GameBtnClick() {}

void TForm1::GiveUpBtnClick() {}

void TForm1::GameTxtEnter() {}
