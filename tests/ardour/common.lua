-- What the session scripts share: their arguments, opening the session,
-- finding the plug-in, its parameters in the normalised values every format
-- agrees on, saving, and failing with a message and a non-zero exit after
-- the session is closed.
--
-- The scripts never export: after an export through its Lua API, Debian's
-- Ardour 7.3 corrupts its heap (with no plug-in in the session at all) and
-- crashes in about half the runs. The driver exports the saved sessions
-- with Ardour's command-line exporter instead, which fails far less often
-- (and is run again when it does).

local common = {}

common.SAMPLE_RATE = 48000
common.BUS_NAME = "Vinyl"
common.GENERATOR_NAME = "Spindrel Test Click"
-- The click after the plug-in, told apart from the one before by its sign.
common.MARKER_LEVEL = -0.5
common.PRODUCT_NAME = "Spindrel"
common.LATENCY_SAMPLES = 401
-- One second is enough for several clicks and the start of the noise.
common.EXPORT_SAMPLES = 48000
-- The range the driver turns into the session range, which Ardour's exporter
-- renders (Lua can add a range but not set the session range).
common.EXPORT_RANGE_NAME = "spindrel-export"
-- Normalised values survive a float round trip through the plug-in and the
-- session file to well within this.
common.VALUE_TOLERANCE = 1e-4

-- The parameters by their place among the plug-in's control inputs (the
-- same order in every format: speed, link, depth, noise volume, gate) and a
-- word each title carries in every format (LV2 shortens titles).
common.PARAMETERS = {
	speed = { index = 0, title = "RPM" },
	depth = { index = 2, title = "Flutter Depth" },
	noise = { index = 3, title = "Output Volume" },
}

-- The settings the saved session must bring back: 45 rpm, flutter depth
-- 700 of 1000, noise volume 5 of 10.
common.SAVED_SETTINGS = { speed = 1.0, depth = 0.7, noise = 0.5 }

io.stdout:setvbuf("no")

-- Every script takes the same arguments:
--   SCRIPT_DIR SESSION_DIR SESSION_NAME TYPE
-- TYPE is Ardour's name of the plug-in format (VST3, LV2, LXVST).
local _
_, common.session_dir, common.session_name, common.type_name = table.unpack(arg)

function common.fail(message)
	error(message, 0)
end

-- Runs body(session), closes the session whatever happens, and turns a
-- failure into an exit status the driver sees.
function common.run(open, body)
	local session = open(common.session_dir, common.session_name)
	if not session then
		print("FAIL: Ardour could not open the session")
		os.exit(1)
	end
	local ok, message = pcall(body, session)
	close_session()
	if not ok then
		print("FAIL: " .. tostring(message))
		os.exit(1)
	end
end

function common.plugin_type(name)
	local kind = ARDOUR.PluginType[name]
	if kind == nil then
		common.fail("unknown plug-in type " .. tostring(name))
	end
	return kind
end

function common.find_plugin_info(type_name)
	local kind = common.plugin_type(type_name)
	local seen = {}
	for info in ARDOUR.LuaAPI.list_plugins():iter() do
		if info.name:find(common.PRODUCT_NAME, 1, true) then
			if info.type == kind then
				return info
			end
			seen[#seen + 1] = info.name .. " (type " .. tostring(info.type) .. ")"
		end
	end
	common.fail(string.format("Ardour lists no %s plug-in named %s; with that name it has: %s", type_name,
		common.PRODUCT_NAME, #seen > 0 and table.concat(seen, ", ") or "none"))
end

-- The parameter number Ardour's LuaAPI takes for the n-th control input.
local function control_input(plugin, index)
	local found = -1
	local which = 0
	while true do
		local id, refs = plugin:nth_parameter(which, true)
		if not refs[2] then
			break
		end
		if plugin:parameter_is_input(id) then
			found = found + 1
			if found == index then
				return which, id
			end
		end
		which = which + 1
	end
	common.fail("the plug-in has no control input " .. index)
end

local function describe(processor, name)
	local parameter = common.PARAMETERS[name]
	local plugin = processor:to_insert():plugin(0)
	local which, id = control_input(plugin, parameter.index)
	local title = plugin:parameter_label(id)
	if not title:find(parameter.title, 1, true) then
		common.fail(string.format("control input %d is %q, expected the %s parameter", parameter.index, title, name))
	end
	local _, refs = plugin:get_parameter_descriptor(id, ARDOUR.ParameterDescriptor())
	return which, refs[2]
end

function common.set_normalised(processor, name, normalised)
	local which, descriptor = describe(processor, name)
	local value = descriptor.lower + normalised * (descriptor.upper - descriptor.lower)
	if not ARDOUR.LuaAPI.set_processor_param(processor, which, value) then
		common.fail(string.format("Ardour refused %s = %g", name, value))
	end
end

function common.get_normalised(processor, name)
	local which, descriptor = describe(processor, name)
	local value = ARDOUR.LuaAPI.get_processor_param(processor, which, true)
	return (value - descriptor.lower) / (descriptor.upper - descriptor.lower)
end

function common.check_latency(processor)
	local latency = processor:signal_latency()
	print("latency as Ardour sees it: " .. latency .. " samples")
	if latency ~= common.LATENCY_SAMPLES then
		common.fail(string.format("Ardour reads a latency of %d samples, expected %d", latency, common.LATENCY_SAMPLES))
	end
end

function common.open_saved()
	return load_session(common.session_dir, common.session_name)
end

-- The plug-in on the saved session's bus.
function common.find_plugin(session)
	local bus = session:route_by_name(common.BUS_NAME)
	if bus:isnil() then
		common.fail("the session has no bus " .. common.BUS_NAME)
	end
	local kind = common.plugin_type(common.type_name)
	local index = 0
	while true do
		local processor = bus:nth_plugin(index)
		if processor:isnil() then
			break
		end
		local insert = processor:to_insert()
		if not insert:isnil() and insert:type() == kind then
			return processor
		end
		index = index + 1
	end
	common.fail("the bus holds no " .. common.type_name .. " plug-in")
end

-- Saves the session. The save follows the settings at once, with no
-- process cycle between: Ardour saves a VST3 plug-in's
-- component state, which must already hold what the host has just set.
function common.save(session)
	if session:save_state("", false, false, false, false, false) ~= 0 then
		common.fail("Ardour could not save the session")
	end
	print("saved " .. common.session_dir .. "/" .. common.session_name .. ".ardour")
end

return common
