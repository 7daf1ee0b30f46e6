#pragma once

// Makes ./images/ in the working directory point at the program's pictures,
// as the repository's root holds them, for windows that read them at run time.
void LinkProgramImages();
