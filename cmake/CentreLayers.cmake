# The message centre's folders in layers, lowest first. A file may include the headers of
# its own folder and the face (FOLDER/FOLDER.h) of any folder in a layer below its own;
# folders of one layer do not see each other. cmake/CheckStructure.cmake enforces it.
set(XR_CENTRE_LAYERS
  "common"
  "resources viewer mailstore composer"
  "panels"
  "mainwin"
  "entry")
