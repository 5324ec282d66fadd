local sub, char, concat = string.sub, string.char, table.concat

local Items = {}
Items.__index = Items
local function new_items() return setmetatable({items = {}, count = 0}, Items) end
function Items:add(item)
  self.count = self.count + 1
  self.items[self.count] = item
end
function Items:get(index) return self.items[index + 1] end

local Record = {}
Record.__index = Record
local function new_record() return setmetatable({keys = new_items(), values = new_items()}, Record) end
function Record:put(key, value)
  self.keys:add(key)
  self.values:add(value)
end
function Record:get(key)
  for i = 0, self.keys.count - 1 do
    if self.keys:get(i) == key then return self.values:get(i) end
  end
end
function Record:get_count() return self.keys.count end
function Record:value_at(index) return self.values:get(index) end

-- The writer.
local text, seed = {}, 7
local function random(range)
  seed = (seed * 1103 + 12345) % 65536
  return seed % range
end
local function add(letters) text[#text + 1] = letters end
local function add_number(number)
  if number >= 10 then add_number(math.floor(number / 10)) end
  add(char(48 + number % 10))
end
local function add_word()
  add('"')
  for _ = 1, 1 + random(6) do add(char(97 + random(26))) end
  add('"')
end
local function add_key(key) add('"' .. key .. '": ') end
local function add_record(id)
  add("{ ")
  add_key("id")
  add_number(id)
  add(", ")
  add_key("name")
  add_word()
  add(", ")
  add_key("tags")
  add("[")
  for i = 0, random(4) - 1 do
    if i > 0 then add(", ") end
    add_word()
  end
  add("], ")
  add_key("ok")
  if random(2) == 0 then add("true") else add("false") end
  add(", ")
  add_key("size")
  add("{ ")
  add_key("w")
  add_number(random(1000))
  add(", ")
  add_key("h")
  add_number(random(1000))
  add(" } }")
end

-- The parser, which reads one-character strings.
local Parser = {}
Parser.__index = Parser
function Parser:peek() return sub(self.text, self.position, self.position) end
function Parser:take()
  local letter = sub(self.text, self.position, self.position)
  self.position = self.position + 1
  return letter
end
function Parser:skip_blanks()
  while self:peek() == " " do self.position = self.position + 1 end
end
function Parser:value()
  self:skip_blanks()
  local letter = self:peek()
  if letter == "{" then return self:record() end
  if letter == "[" then return self:list() end
  if letter == '"' then return self:word() end
  if letter == "t" then
    self.position = self.position + 4
    return true
  end
  if letter == "f" then
    self.position = self.position + 5
    return false
  end
  return self:number()
end
function Parser:number()
  local number, digit = 0, self.text:byte(self.position)
  while digit >= 48 and digit <= 57 do
    number = number * 10 + digit - 48
    self.position = self.position + 1
    digit = self.text:byte(self.position)
  end
  return number
end
function Parser:word()
  self.position = self.position + 1
  local word, letter = "", self:take()
  while letter ~= '"' do
    word = word .. letter
    letter = self:take()
  end
  return word
end
function Parser:list()
  self.position = self.position + 1
  local items = new_items()
  self:skip_blanks()
  if self:peek() == "]" then
    self.position = self.position + 1
    return items
  end
  while true do
    items:add(self:value())
    self:skip_blanks()
    if self:take() == "]" then return items end
  end
end
function Parser:record()
  self.position = self.position + 1
  local record = new_record()
  while true do
    self:skip_blanks()
    local key = self:word()
    self:skip_blanks()
    self.position = self.position + 1
    record:put(key, self:value())
    self:skip_blanks()
    if self:take() == "}" then return record end
  end
end

local totals = {numbers = 0, words = 0, flags = 0, area = 0}
local function walk(value)
  local kind = type(value)
  if kind == "number" then
    totals.numbers = (totals.numbers + value) % 1000000
  elseif kind == "string" then
    totals.words = totals.words + 1
  elseif kind == "boolean" then
    if value then totals.flags = totals.flags + 1 end
  elseif getmetatable(value) == Items then
    for i = 0, value.count - 1 do walk(value:get(i)) end
  else
    for i = 0, value:get_count() - 1 do walk(value:value_at(i)) end
  end
end
local function measure(records)
  for i = 0, records.count - 1 do
    local size = records:get(i):get("size")
    totals.area = (totals.area + size:get("w") * size:get("h")) % 1000000
  end
end

add("[")
for id = 0, 99 do
  if id > 0 then add(", ") end
  add_record(id)
end
add("] ")
local document = concat(text)

for _ = 1, tonumber(arg[1]) do
  local records = setmetatable({text = document, position = 1}, Parser):value()
  walk(records)
  measure(records)
end
print(#document .. " " .. totals.numbers .. " " .. totals.words .. " " .. totals.flags .. " " .. totals.area)
