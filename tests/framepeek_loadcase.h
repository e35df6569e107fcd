// A fixture for the cases that load, parse and draw in-process: each case
// has settings and a model of its own, fresh, and the reading's calls
// through them, so that a case reads as the run it stands for.
#pragma once

#include "driver.h"
#include "loader.h"
#include "mesh.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct LoadCase : ::testing::Test {
    framepeek::Settings settings;
    framepeek::Model model;
    geomesh::Mesh& store = model.mesh;

    // Fresh settings and an empty model, as a new case has them.
    void reset()
    {
        settings = framepeek::Settings();
        model = framepeek::Model();
    }

    // The whole load of `path` under the case's settings, into a model
    // emptied first.
    framepeek::Load loadobject(const std::string& path)
    {
        settings.filename = path;
        model = framepeek::Model();
        return framepeek::loadmodel(settings, model);
    }

    framepeek::LineCounts countpass(const char* data, size_t len) const
    {
        return framepeek::countpass(data, len, settings.wavefront);
    }

    bool allocstore(int64_t nverts, int64_t nfaces) { return geomesh::allocmesh(store, nverts, nfaces); }

    void freestore() { store = geomesh::Mesh(); }

    // The parse of bytes in memory into the mesh as allocated, then the
    // view's stages.
    framepeek::Parsed parselines(const char* data, size_t len)
    {
        return framepeek::parselines(data, len, store, settings);
    }
};
