// Pelorin: word making, crossword help and a word game on a dictionary of Russian words.
// The program takes no options; the dictionary "Words.txt" is read from the current
// directory.
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return pelorin::RunPelorin(app);
}
