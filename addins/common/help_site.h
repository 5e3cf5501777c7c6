// The site of both add-ins' help: each add-in's help references are this address followed by its
// own path.
#ifndef TARVEX_ADDIN_HELP_SITE_H
#define TARVEX_ADDIN_HELP_SITE_H

#define TV_HELP_SITE u"https://www.tarvex.org"

#endif
