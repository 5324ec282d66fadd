-- A class takes copies of its parent's methods, so that a call looks in one table only.
local function class(parent)
  local methods = {}
  for name, method in pairs(parent or {}) do methods[name] = method end
  methods.__index = methods
  return methods
end

local function new_packet(destination, kind)
  return {link = false, destination = destination, kind = kind, filled = 0, letters = {0, 0, 0, 0}}
end

local function append(packet, queue)
  packet.link = false
  if not queue then return packet end
  local last = queue
  while last.link do last = last.link end
  last.link = packet
  return queue
end

local Task = class()
function Task:get_priority() return self.priority end
function Task:is_runnable() return not self.held and (self.inbox ~= false or not self.waiting) end

local function new_task(methods, scheduler, id, priority)
  return setmetatable({next = false, id = id, priority = priority, inbox = false, waiting = false, held = false,
                       scheduler = scheduler}, methods)
end

local Worker = class(Task)
function Worker:run(packet)
  if not packet then return self.scheduler:wait(self) end
  self.handler = 3 - self.handler
  packet.destination = self.handler
  packet.filled = 0
  for i = 1, 4 do
    self.letter = (self.letter + 1) % 26
    packet.letters[i] = self.letter
  end
  return self.scheduler:send(packet, self)
end

local Handler = class(Task)
function Handler:run(packet)
  if packet then
    if packet.kind == 0 then self.work = append(packet, self.work)
    else self.devices = append(packet, self.devices) end
  end
  local work = self.work
  if not work then return self.scheduler:wait(self) end
  if work.filled == 4 then
    self.work = work.link
    work.destination = 0
    return self.scheduler:send(work, self)
  end
  local carrier = self.devices
  if not carrier then return self.scheduler:wait(self) end
  self.devices = carrier.link
  carrier.filled = work.letters[work.filled + 1]
  work.filled = work.filled + 1
  carrier.destination = self.device
  return self.scheduler:send(carrier, self)
end

local Device = class(Task)
function Device:run(packet)
  if packet then
    self.pending = append(packet, self.pending)
    self.total = self.total + packet.filled
    return self.scheduler:hold(self)
  end
  local done = self.pending
  if not done then return self.scheduler:wait(self) end
  self.pending = done.link
  done.destination = self.handler
  return self.scheduler:send(done, self)
end

local Idle = class(Task)
function Idle:run()
  self.remaining = self.remaining - 1
  if self.remaining == 0 then return false end
  self.seed = (self.seed * 75 + 74) % 65537
  return self.scheduler:release(3 + self.seed % 2, self)
end

local Scheduler = class()

function Scheduler:add(task)
  self.tasks[task.id] = task
  local before, after = false, self.first
  while after and after:get_priority() >= task:get_priority() do
    before, after = after, after.next
  end
  task.next = after
  if before then before.next = task else self.first = task end
end

function Scheduler:run()
  local task = self.first
  while task do
    if task:is_runnable() then
      local packet = task.inbox
      if packet then
        task.inbox = packet.link
        task.waiting = false
      end
      task = task:run(packet)
    else
      task = task.next
    end
  end
end

local function higher(target, from)
  if target:get_priority() > from:get_priority() then return target end
  return from
end

function Scheduler:send(packet, from)
  self.sends = self.sends + 1
  local target = self.tasks[packet.destination]
  target.inbox = append(packet, target.inbox)
  return higher(target, from)
end

function Scheduler:hold(task)
  self.holds = self.holds + 1
  task.held = true
  return task.next
end

function Scheduler:release(id, from)
  local target = self.tasks[id]
  target.held = false
  return higher(target, from)
end

function Scheduler:wait(task)
  task.waiting = true
  return task
end

local scheduler = setmetatable({first = false, tasks = {}, holds = 0, sends = 0}, Scheduler)
local worker = new_task(Worker, scheduler, 0, 1000)
worker.handler, worker.letter = 1, 0
local function new_handler(id, priority, device)
  local handler = new_task(Handler, scheduler, id, priority)
  handler.work, handler.devices, handler.device = false, false, device
  return handler
end
local function new_device(id, priority, handler)
  local device = new_task(Device, scheduler, id, priority)
  device.pending, device.handler, device.total = false, handler, 0
  return device
end
local left, right = new_device(3, 4000, 1), new_device(4, 5000, 2)
local idle = new_task(Idle, scheduler, 5, 0)
idle.remaining, idle.seed = tonumber(arg[1]), 1
for _, task in ipairs({worker, new_handler(1, 2000, 3), new_handler(2, 3000, 4), left, right, idle}) do
  scheduler:add(task)
end
for _ = 1, 2 do
  scheduler:send(new_packet(0, 0), idle)
  scheduler:send(new_packet(1, 1), idle)
  scheduler:send(new_packet(2, 1), idle)
end
scheduler:run()
print(scheduler.holds .. " " .. scheduler.sends .. " " .. left.total .. " " .. right.total)
