// Kit: the modelling kit in one include: primitives, lofts, extrusions, sweeps, outlines,
// mesh operations (merge with sub-meshes, smoothing, colours), the "kit/" loader and the
// "models/" library. See docs/modeling.md.
#pragma once

#include "platform/render/modeling/KitLoader.h"
#include "platform/render/modeling/KitSettings.h"
#include "platform/render/modeling/Loft.h"
#include "platform/render/modeling/MeshBuilder.h"
#include "platform/render/modeling/MeshOps.h"
#include "platform/render/modeling/ModelLibrary.h"
#include "platform/render/modeling/Outline.h"
#include "platform/render/modeling/Primitives.h"
#include "platform/render/modeling/Spline.h"
