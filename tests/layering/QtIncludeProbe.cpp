// Built with the include paths and definitions that application code above the platform layer
// receives; it must not find Qt's headers.
#include <QString>

int qtIncludeProbe() { return QString().size(); }
