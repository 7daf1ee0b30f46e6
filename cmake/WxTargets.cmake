# Imported targets wx::base, wx::net, wx::core, wx::richtext built from wx-config,
# so that the station service links the non-GUI layers only.
find_program(WX_CONFIG wx-config REQUIRED)

# wx-config gives the base layer -DwxUSE_GUI=0. Usage requirements travel, so
# that define would reach every window library that also links a display-free
# one and hide the GUI declarations from it; drop it. Display-free libraries
# stay display-free at link time: wx::base links no GUI library.
function(_norvane_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${libs} OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(_flags UNIX_COMMAND "${_flags}")
  list(REMOVE_ITEM _flags -DwxUSE_GUI=0)
  execute_process(COMMAND ${WX_CONFIG} --libs ${libs} OUTPUT_VARIABLE _libs OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(_libs UNIX_COMMAND "${_libs}")
  add_library(wx::${name} INTERFACE IMPORTED GLOBAL)
  target_compile_options(wx::${name} INTERFACE ${_flags})
  target_link_libraries(wx::${name} INTERFACE ${_libs})
endfunction()

_norvane_wx_target(base base)
_norvane_wx_target(net "net,base")
_norvane_wx_target(core "core,base")
_norvane_wx_target(richtext "richtext,core,base")
