// Writers of the two model formats the game loads: .sig (glTF 2.0 binary) and .mqo
// (Metasequoia text document). Both take world units and a load scale: the game loads every model
// with a scale factor (0.3 for cars, wheels, shadow and showrooms, 200 for course grounds, 30 for
// skies) and the files hold world units divided by it, so that the loaded model has world size.
#pragma once

#include <string>

#include "mesh.h"

// GLB bytes in glTF's right-handed frame (the game's X mirrored, the winding turned with it,
// which the game's reader undoes): one node per part (named by the part), one mesh per node with one primitive per
// material, materials by name with their colour, texture uri, alpha mode and emission.
// Identical models give identical bytes.
std::string glbBytes(const Model& model, float loadScale);

// Metasequoia text: one Material chunk with every material, one Object per part.
std::string mqoBytes(const Model& model, float loadScale);
