-- Lua has no switch. For so few and so short cases, a chain of tests is faster than a table of functions.
local function run(program, a)
  local b = 1
  for i = 1, #program do
    local op = program[i]
    if op == 0 then a = a + b
    elseif op == 1 then a = a ~ b
    elseif op == 2 then b = (b + 7) & 255
    elseif op == 3 then a = (a * 3) & 65535
    elseif op == 4 then b = a & 1023
    elseif op == 5 then a = a >> 1
    elseif op == 6 then a = a | 16
    else a = a + i - 1
    end
  end
  return a
end

local program, seed = {}, 1
for i = 1, 1000 do
  seed = (seed * 75 + 74) % 65537
  program[i] = seed % 8
end

local total = 0
for round = 0, tonumber(arg[1]) - 1 do total = total + run(program, round) end
print(total)
