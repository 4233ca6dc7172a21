// Ctrl-C during a render: the signal only raises a flag, and the render loop
// stops at the next block, so the temporary output file is still removed.
#pragma once

void CatchInterrupt();
bool Interrupted();
