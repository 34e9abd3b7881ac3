#pragma once
// Waits while the program keeps working: timers, input reports and user input are
// handled meanwhile, so a handler may run inside the pause and the caller must expect it.
void Pause(int Ms);
