// The menu "XR": four drop-downs with the commands of the message centre. Texts are
// Windows-1252; the text after a tab is the shortcut shown.
#include "common/common.h"
#include "resources/resources.h"

const MENUITEMTEMPLATEA XrMenu[] = {
    {MF_POPUP, 0, "&Datei"},
    {MF_END, IDM_CLOSE, "&Schlie\xDF" "en\tAlt+X"},
    {MF_POPUP, 0, "&Bearbeiten"},
    {0, IDM_NEW_MESSAGE, "Neu\tF4"},
    {0, IDM_REPLY_TO_SENDER, "Antworten an &Absender\tF9"},
    {0, IDM_REPLY_TO_NEWSGROUP, "Antworten in News&group\tF10"},
    {0, IDM_FORWARD, "&Forward\tF2"},
    {MF_SEPARATOR, 0, nullptr},
    {0, IDM_COPY, "&Kopieren\tF5"},
    {0, IDM_MOVE, "&Verschieben\tF6"},
    {0, IDM_DELETE, "L&\xF6schen\tF8"},
    {MF_SEPARATOR, 0, nullptr},
    {0, IDM_COPY_TEXT, "Text kopieren\tStrg+C"},
    {0, IDM_FIND, "Suchen...\tStrg+F"},
    {MF_END, IDM_FIND_NEXT, "Weitersuchen\tStrg+G"},
    {MF_POPUP, 0, "&Anzeige"},
    {0, IDM_VIEW_HEADER, "mit &Header\tF12"},
    {0, IDM_VIEW_COLOUR, "mit &Farbe"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, IDM_VIEW_BASE64, "&base64-Encoding"},
    {MF_POPUP | MF_END, 0, "&Optionen"},
    {MF_END, IDM_MARK, "&Markieren"},
};
const int XrMenuCount = static_cast<int>(sizeof XrMenu / sizeof XrMenu[0]);
