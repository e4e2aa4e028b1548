# The message centre's folders in layers, lowest first. A file may include the headers of
# its own folder and the face (FOLDER/FOLDER.h) of any folder in a layer below its own;
# folders of one layer do not see each other. cmake/CheckStructure.cmake enforces it.
set(XR_CENTRE_LAYERS
  "common"
  "resources viewer mailstore composer"
  "panels"
  "mainwin"
  "entry")

# How cmake/CheckStructure.cmake reads this tree: its folders lie in the repository's top
# folder; each shows its face FOLDER/FOLDER.h; of the layer it sees win32.h alone; and
# it includes no system header beyond the standard C++ ones.
set(XR_CENTRE_NAME "the message centre")
set(XR_CENTRE_SUBJECT "the message centre")
set(XR_CENTRE_CONTRACT "platform/win32.h")
set(XR_CENTRE_CONTRACT_OF "the layer")
set(XR_CENTRE_STANDARD_HEADERS_ONLY ON)
