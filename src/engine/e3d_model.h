// Models, placement, orientation, camera, light, fog, collision, 3D drawing, particles and
// post-processing. Included by e3d.h; game code includes e3d.h only.
//
// File formats (the data builder writes exactly these):
// - .sig: glTF 2.0 binary (GLB). Positions are world units of the engine's left-handed world,
//   read as they stand (x right, y up, z forward); a model faces +Z. Each node is a part, found
//   by its node name; materials are found by their names; a material's base colour texture is a
//   picture file beside the model (its uri relative to the model's folder) or embedded.
//   A material whose alphaMode is BLEND belongs to the transparent pass, others to the opaque one.
//   Faces are drawn from both sides, so winding only matters for collision: a triangle (a, b, c)
//   has the normal cross(b - a, c - a), and ground queries report it turned to face the query.
// - .mqo: Metasequoia text documents: a "Metasequoia Document" header, a Material chunk and Object
//   chunks with vertex and face chunks (faces of 3 or 4 vertices with M(material)).
#pragma once
