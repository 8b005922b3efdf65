# What `cmake --graphviz=FILE` draws: the project's own targets and how they link, without the
# imported and system libraries they use (scripts/check-link-cycles.py reads every library in
# the graph as the project's own).
set(GRAPHVIZ_IMPORTED_TARGETS FALSE)
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
