// LoadMessage: one message file read into a document and cut into MIME parts along its
// boundary, each part marked when its transfer encoding is base64. Nothing is decoded.
#pragma once

#include "platform/win32.h"
#include "viewer/document.h"

// Clears the document, then reads the file (NUL-terminated path, or none) into it. A
// file that cannot be opened, an empty one and one too large for 32-bit offsets leave
// it empty. Draws nothing; the caller lays the document out afterwards.
void LoadMessage(ViewerDocument* document, LPCSTR path);

// A Content-Type header line (offset and length in the text): the first quoted value
// of a line that mentions BOUNDARY becomes the document's boundary, unless it has one.
void ReadContentType(ViewerDocument* document, DWORD start, DWORD length);
// A Content-Transfer-Encoding header line: marks the part when it mentions BASE64.
void ReadTransferEncoding(const ViewerDocument* document, MessagePart* part, DWORD start, DWORD length);
