// The viewer's whole run, as a pipeline of values: the settings scanned
// from the arguments, then read -> count -> parse (loader.h) -> upright ->
// fit -> turn (the view's stages) -> fill -> draw or shade -> shrink ->
// encode -> write (scene.h), the copy staged before the drawing and put
// in place after it. Nothing is kept between runs: every stage can be
// called again, in one process, on another input.
//
// run() takes the arguments as main does and returns the exit status: 0,
// or 1 after an error message. `files` says how the run's files are
// replaced (outfile.h) for callers other than main: a test's namedonly or
// nameseed, a fuzzer's dryrun; its `keep` is always the run's own input,
// whatever is given.
#pragma once

#include "loader.h"
#include "mesh.h"
#include "outfile.h"
#include "scene.h"
#include "settings.h"
#include "upright.h"

#include <cstddef>

namespace framepeek {

int run(int argc, char** argv, const geomesh::OutFileOptions& files = {});

// The settings the arguments give, scanned as run() scans them.
Settings scansettings(int argc, char** argv);

// The load of settings.filename into `model`: read, count (and the count
// line unless quiet), parse, then the view's stages (viewmodel).
Load loadmodel(const Settings& settings, Model& model);

// The same from the count on, of an input already read (readinput, or
// bytes a caller put in source.in).
Load loadsource(Source& source, const Settings& settings, Model& model);

// The view's stages after a parse: upright (-up), fit (-fit), turn, those
// the parse did not do itself (Parsed::turned).
void viewmodel(Mesh& mesh, const Settings& settings, const Parsed& parsed, Origin origin = Origin::objectfile);

// The parse of bytes in memory into `mesh`, allocated for their counts,
// then the view's stages, as a load of the same bytes does them.
Parsed parselines(const char* data, size_t len, Mesh& mesh, const Settings& settings);

// The picture of the model, and its copy: fill, draw or shade, shrink,
// encode, write, with the copy (unless -nocopy; one that cannot be
// written is warned of and the run goes on) written under a temporary name
// before the fill and the drawing, and put in place after them, so that a
// drawing stopped at the shaded view's bound ends with Scene::toomuch and
// nothing written. The frame is the composition's own. The mesh is emptied
// once the picture is written; "Done!" when verbose. With `write` false
// the drawing and its trace go on as usual but neither file is written,
// and files of those names stay as they were: a run that read no input has
// nothing to show, and an empty picture and copy must not take the place
// of good ones. `files.keep` is set to the model's input.
Scene compose(Model& model, const Settings& settings, bool write, const geomesh::OutFileOptions& files = {});

}  // namespace framepeek
