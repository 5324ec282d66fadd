local function class(parent)
  local methods = {}
  for name, method in pairs(parent or {}) do methods[name] = method end
  methods.__index = methods
  return methods
end

-- A queue that keeps its items from `first` on, as the Velt one does.
local Items = class()
local function new_items() return setmetatable({items = {}, first = 1, count = 0}, Items) end
function Items:add(item)
  self.items[self.first + self.count] = item
  self.count = self.count + 1
end
function Items:take_first()
  local taken = self.items[self.first]
  self.items[self.first] = nil
  self.first = self.first + 1
  self.count = self.count - 1
  if self.count == 0 then self.first = 1 end
  return taken
end
function Items:for_each(visitor)
  local items = self.items
  for i = self.first, self.first + self.count - 1 do visitor:visit(items[i]) end
end

local Variable = class()
local function new_variable() return setmetatable({value = 0, queued = false, readers = new_items()}, Variable) end
function Variable:get_value() return self.value end
function Variable:set_value(changed) self.value = changed end
function Variable:get_readers() return self.readers end

local Constraint = class()
function Constraint:get_output() return self.output end
function Constraint:reads(input) input:get_readers():add(self) end
function Constraint:update()
  self.evaluations = self.evaluations + 1
  local value = self:compute()
  if value == self.output:get_value() then return false end
  self.output:set_value(value)
  return true
end

local Scale = class(Constraint)
local function new_scale(input, factor, offset, output)
  local scale = setmetatable({evaluations = 0, output = output, input = input, factor = factor, offset = offset}, Scale)
  scale:reads(input)
  return scale
end
function Scale:compute() return (self.input:get_value() * self.factor + self.offset) % 10007 end

local Sum = class(Constraint)
local function new_sum(left, right, output)
  local sum = setmetatable({evaluations = 0, output = output, left = left, right = right}, Sum)
  sum:reads(left)
  sum:reads(right)
  return sum
end
function Sum:compute() return (self.left:get_value() + self.right:get_value()) % 10007 end

local Solver = class()
function Solver:visit(constraint)
  if constraint:update() then
    self.changes = self.changes + 1
    local output = constraint:get_output()
    if not output.queued then
      output.queued = true
      self.pending:add(output)
    end
  end
end
function Solver:change(variable, value)
  variable:set_value(value)
  self.pending:add(variable)
  while self.pending.count > 0 do
    local next = self.pending:take_first()
    next.queued = false
    next:get_readers():for_each(self)
  end
end

local variables, constraints, sums = {}, new_items(), {}
for i = 0, 99 do variables[i] = new_variable() end
for i = 1, 99 do constraints:add(new_scale(variables[i - 1], 1 + i % 7, i, variables[i])) end
for i = 0, 49 do
  sums[i] = new_variable()
  constraints:add(new_sum(variables[i], variables[99 - i], sums[i]))
end

local solver = setmetatable({pending = new_items(), changes = 0}, Solver)
local total = 0
for round = 0, tonumber(arg[1]) - 1 do
  solver:change(variables[0], round % 1000)
  total = (total + variables[99]:get_value() + sums[25]:get_value()) % 1000003
end
local evaluations = 0
while constraints.count > 0 do evaluations = evaluations + constraints:take_first().evaluations end
print(total .. " " .. solver.changes .. " " .. evaluations)
