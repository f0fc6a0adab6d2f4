# The layers of src/, lowest first, and the layers each one may include.
# The same table builds one library per layer and drives the include check
# (cmake/check_layers.cmake), so the two cannot drift apart.
set(CHIPPLAN_LAYERS job tour split ports text dialogue planning program plot snapshot sheet display jobfile run posix)

set(CHIPPLAN_LAYER_USES_job "")
# The shortest-tour solver: plain computation on points, called by the
# route stages of planning/, and by nothing that talks or draws.
set(CHIPPLAN_LAYER_USES_tour job)
# Whole boards split into jobs: plain points and the tour solver.
set(CHIPPLAN_LAYER_USES_split tour job)
set(CHIPPLAN_LAYER_USES_ports job)
set(CHIPPLAN_LAYER_USES_text job)
# The chip dialogue and the reader of typed numbers: the one stage that asks.
set(CHIPPLAN_LAYER_USES_dialogue text ports job)
# The stages are siblings: none includes another.
set(CHIPPLAN_LAYER_USES_planning tour text ports job)
set(CHIPPLAN_LAYER_USES_program text ports job)
set(CHIPPLAN_LAYER_USES_plot text ports job)
set(CHIPPLAN_LAYER_USES_snapshot text ports job)
set(CHIPPLAN_LAYER_USES_sheet text ports job)
set(CHIPPLAN_LAYER_USES_display plot text ports job)
# Job files: read into the job as the dialogue would fill it, written from it.
set(CHIPPLAN_LAYER_USES_jobfile text ports job)
set(CHIPPLAN_LAYER_USES_run dialogue jobfile planning split program plot snapshot sheet text ports job)
# The adapters sit beside the driver and never meet it, nor the screens:
# only main.cc joins them.
set(CHIPPLAN_LAYER_USES_posix text ports job)

# Headers of the operating system, allowed only in src/posix/ and in tests.
set(CHIPPLAN_OS_HEADERS unistd fcntl termios signal poll spawn dlfcn langinfo locale sys/[a-z_]+)
