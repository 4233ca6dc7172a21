ardour {
	["type"]    = "dsp",
	name        = "Spindrel Test Click",
	category    = "Utility",
	license     = "MIT",
	author      = "QOVANTRIX",
	description = [[Spindrel's Ardour test: adds a click every tenth of a second of transport time to its input]]
}

-- Clicks at fixed transport positions: one instance before the plug-in and
-- one after it, with opposite signs, put both clicks into the same export,
-- so their distance is the plug-in's delay whatever Ardour's alignment.
local CLICK_PERIOD = 4800

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_params ()
	return { { ["type"] = "input", name = "Level", min = -1, max = 1, default = 0.5 } }
end

function dsp_run (ins, outs, n_samples)
	local level = CtrlPorts:array ()[1]
	local rolling = Session:transport_rolling ()
	local start = Session:transport_sample ()
	for c = 1, #outs do
		if ins[c] ~= outs[c] then
			ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples)
		end
		if rolling then
			local samples = outs[c]:array ()
			for i = 1, n_samples do
				if (start + i - 1) % CLICK_PERIOD == 0 then
					samples[i] = samples[i] + level
				end
			end
		end
	end
end
