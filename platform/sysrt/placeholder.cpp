// Defines one empty function that takes and returns nothing.
void sysrt_placeholder_() {}
