// The menu "XR": four drop-downs with the commands of the message centre. Texts are
// Windows-1252; the text after a tab is the shortcut shown.
#include "resources/resources.h"

const MENUITEMTEMPLATEA XrMenu[] = {
    {MF_POPUP, 0, "&Datei"},
    {MF_END, 100, "&Schlie\xDF" "en\tAlt+X"},
    {MF_POPUP, 0, "&Bearbeiten"},
    {0, 404, "Neu\tF4"},
    {0, 409, "Antworten an &Absender\tF9"},
    {0, 410, "Antworten in News&group\tF10"},
    {0, 402, "&Forward\tF2"},
    {MF_SEPARATOR, 0, nullptr},
    {0, 405, "&Kopieren\tF5"},
    {0, 406, "&Verschieben\tF6"},
    {MF_END, 408, "L&\xF6schen\tF8"},
    {MF_POPUP, 0, "&Anzeige"},
    {0, 901, "mit &Header\tF12"},
    {0, 904, "mit &Farbe"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 902, "&base64-Encoding"},
    {MF_POPUP | MF_END, 0, "&Optionen"},
    {MF_END, 910, "&Markieren"},
};
const int XrMenuCount = static_cast<int>(sizeof XrMenu / sizeof XrMenu[0]);
