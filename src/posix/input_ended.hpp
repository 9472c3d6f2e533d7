// The end of standard input, as both terminal machines meet it: a read of a
// key finds no more bytes (the input's end, or a terminal that hung up), so
// the key read throws this, and main ends the game with status 1.
#pragma once

namespace dormak {

// Standard input has ended: no key can ever come again.
struct InputEnded {};

}  // namespace dormak
