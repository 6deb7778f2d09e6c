// The preset templates of the workbench: the gallery and the editor's
// From Template list. None of their nodes has an id, so their events change
// nothing in the preview until the user gives the root one.
import type { SchemaChild, SchemaComponent } from "../../engine/model";
import { PLACEHOLDER_IMAGE_400X200 } from "./placeholderImage";
import type { ComponentTemplate } from "./templateTypes";

type Extra = Omit<SchemaComponent, "element" | "children">;

/** A node with its classes in `props.className`, keys in the order a reader expects. */
function el(
  element: string,
  className: string | null,
  children: SchemaChild[] = [],
  extra: Extra = {},
): SchemaComponent {
  const { props: extraProps, ...rest } = extra;
  const props = { ...(className ? { className } : {}), ...(extraProps ?? {}) };
  return {
    element,
    ...(Object.keys(props).length > 0 ? { props } : {}),
    ...rest,
    children,
  };
}

const text = (className: string, content: string, extra: Extra = {}) =>
  el("text", className, [content], extra);

const COUNTER_BUTTON =
  "flex h-8 w-8 items-center justify-center rounded-md border border-border bg-muted transition-colors hover:bg-accent";

const tabButton = (n: number) =>
  el(
    "button",
    `px-4 py-2 text-sm transition-colors \${data.activeTab === "tab${n}" ? "border-b-2 border-primary text-primary" : "text-muted-foreground hover:text-foreground"}`,
    [`选项卡 ${n}`],
    {
      events: { click: `data.activeTab = "tab${n}"` },
    },
  );

const star = (n: number) =>
  el(
    "button",
    `text-2xl transition-colors \${data.rating >= ${n} ? "text-yellow-400" : "text-muted-foreground"}`,
    ["★"],
    {
      events: { click: `data.rating = ${n}` },
    },
  );

const stepCircle = (n: number) =>
  el(
    "div",
    `flex h-8 w-8 items-center justify-center rounded-full text-sm font-medium \${data.step >= ${n} ? "bg-primary text-primary-foreground" : "bg-muted text-muted-foreground"}`,
    [String(n)],
  );

const stepConnector = (n: number) =>
  el("div", `h-0.5 flex-1 \${data.step >= ${n} ? "bg-primary" : "bg-muted"}`);

const stackCard = (title: string, body: string) =>
  el("div", "rounded-lg border border-border bg-card p-3 shadow-sm", [
    text("font-medium text-foreground", title),
    text("text-sm text-muted-foreground", body),
  ]);

const priceLine = (feature: string) =>
  el("div", "flex items-center gap-2 text-sm text-foreground", [
    text("text-green-500", "✓"),
    text("", feature),
  ]);

export const componentTemplates: readonly ComponentTemplate[] = [
  {
    id: "card",
    name: "卡片",
    description: "带标题和内容的卡片容器",
    category: "basic",
    icon: "Square",
    tags: ["card", "container"],
    schema: el("div", "rounded-lg border border-border bg-card p-4 shadow-sm", [
      text("mb-2 text-lg font-semibold text-foreground", "卡片标题"),
      text("text-sm text-muted-foreground", "这是卡片的内容区域，可以放置任何内容。"),
    ]),
  },
  {
    id: "button",
    name: "按钮",
    description: "可交互按钮",
    category: "basic",
    icon: "MousePointer",
    tags: ["button", "interactive"],
    schema: el(
      "button",
      "rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground transition-colors hover:bg-primary/90",
      ["点击按钮"],
    ),
  },
  {
    id: "input",
    name: "输入框",
    description: "带标签的输入组件",
    category: "basic",
    icon: "TextCursor",
    tags: ["input", "form"],
    schema: el(
      "div",
      "flex flex-col gap-2",
      [
        text("text-sm font-medium text-foreground", "输入标签"),
        el("input", "rounded-md border border-border bg-background px-3 py-2 text-sm", [], {
          props: { type: "text", placeholder: "请输入内容...", value: "${data.value}" },
          events: { change: "data.value = event.target.value" },
        }),
      ],
      { data: { value: "" } },
    ),
  },
  {
    id: "badge",
    name: "徽章",
    description: "状态标签",
    category: "basic",
    icon: "Tag",
    tags: ["badge", "tag", "status"],
    schema: text(
      "inline-flex items-center rounded-full bg-primary/10 px-2.5 py-0.5 text-xs font-medium text-primary",
      "标签",
    ),
  },
  {
    id: "image",
    name: "图片",
    description: "带圆角的图片展示",
    category: "basic",
    icon: "Image",
    tags: ["image", "media"],
    schema: el("div", "overflow-hidden rounded-lg border border-border", [
      el("image", "h-auto w-full object-cover", [], {
        props: { src: PLACEHOLDER_IMAGE_400X200, alt: "示例图片" },
      }),
      text("p-2 text-center text-sm text-muted-foreground", "图片描述文字"),
    ]),
  },
  {
    id: "divider",
    name: "分隔线",
    description: "水平分隔线",
    category: "basic",
    icon: "Minus",
    tags: ["divider", "separator"],
    schema: el("div", "flex items-center gap-4", [
      el("div", "flex-1 h-px bg-border"),
      text("text-sm text-muted-foreground", "分隔文字"),
      el("div", "flex-1 h-px bg-border"),
    ]),
  },
  {
    id: "avatar",
    name: "头像",
    description: "圆形头像组件",
    category: "basic",
    icon: "CircleUser",
    tags: ["avatar", "user", "profile"],
    schema: el("div", "flex items-center gap-3", [
      el(
        "div",
        "flex h-10 w-10 items-center justify-center rounded-full bg-primary text-primary-foreground font-medium",
        ["张"],
      ),
      el("div", "flex flex-col", [
        text("text-sm font-medium text-foreground", "张三"),
        text("text-xs text-muted-foreground", "产品经理"),
      ]),
    ]),
  },
  {
    id: "progress",
    name: "进度条",
    description: "带百分比的进度条",
    category: "basic",
    icon: "Activity",
    tags: ["progress", "bar"],
    schema: el(
      "div",
      "flex flex-col gap-2",
      [
        el("div", "flex justify-between text-sm", [
          text("text-foreground", "进度"),
          text("text-muted-foreground", "${data.value}%"),
        ]),
        el("div", "h-2 w-full overflow-hidden rounded-full bg-muted", [
          el("div", "h-full w-[65%] rounded-full bg-primary"),
        ]),
      ],
      { data: { value: 65 } },
    ),
  },
  {
    id: "grid",
    name: "网格布局",
    description: "响应式网格容器",
    category: "layout",
    icon: "Grid3X3",
    tags: ["grid", "layout"],
    schema: el(
      "div",
      "grid grid-cols-2 gap-4",
      [1, 2, 3, 4].map((n) =>
        el("div", "rounded-md border border-border bg-muted p-4 text-center text-sm", [
          `网格项 ${n}`,
        ]),
      ),
    ),
  },
  {
    id: "flex",
    name: "弹性布局",
    description: "Flex 容器",
    category: "layout",
    icon: "Rows3",
    tags: ["flex", "layout"],
    schema: el("div", "flex items-center gap-4", [
      el("div", "rounded-md bg-muted p-3 text-sm", ["左侧"]),
      el("div", "flex-1 rounded-md bg-muted p-3 text-center text-sm", ["中间（自动填充）"]),
      el("div", "rounded-md bg-muted p-3 text-sm", ["右侧"]),
    ]),
  },
  {
    id: "columns",
    name: "分栏布局",
    description: "两栏/三栏布局",
    category: "layout",
    icon: "Columns3",
    tags: ["columns", "layout"],
    schema: el("div", "flex gap-4", [
      el("div", "w-1/3 rounded-md bg-muted p-4 text-sm", ["侧边栏"]),
      el("div", "flex-1 rounded-md border border-border p-4 text-sm", ["主内容区"]),
    ]),
  },
  {
    id: "center",
    name: "居中容器",
    description: "内容居中布局",
    category: "layout",
    icon: "AlignCenter",
    tags: ["center", "layout"],
    schema: el(
      "div",
      "flex min-h-[200px] flex-col items-center justify-center rounded-lg border-2 border-dashed border-border",
      [
        text("text-lg font-medium text-foreground", "居中内容"),
        text("text-sm text-muted-foreground", "这是一个居中显示的容器"),
      ],
    ),
  },
  {
    id: "stack",
    name: "堆叠卡片",
    description: "垂直堆叠的卡片组",
    category: "layout",
    icon: "Layers",
    tags: ["stack", "cards", "layout"],
    schema: el("div", "flex flex-col gap-3", [
      stackCard("卡片 1", "第一张卡片的内容"),
      stackCard("卡片 2", "第二张卡片的内容"),
      stackCard("卡片 3", "第三张卡片的内容"),
    ]),
  },
  {
    id: "counter",
    name: "计数器",
    description: "带加减按钮的计数器",
    category: "interactive",
    icon: "Hash",
    tags: ["counter", "interactive"],
    schema: el(
      "div",
      "flex items-center gap-3",
      [
        el("button", COUNTER_BUTTON, ["-"], { events: { click: "data.count = data.count - 1" } }),
        text("min-w-[3rem] text-center text-lg font-medium", "${data.count}"),
        el("button", COUNTER_BUTTON, ["+"], { events: { click: "data.count = data.count + 1" } }),
      ],
      { data: { count: 0 } },
    ),
  },
  {
    id: "toggle",
    name: "切换开关",
    description: "Toggle 开关",
    category: "interactive",
    icon: "ToggleLeft",
    tags: ["toggle", "switch", "interactive"],
    schema: el(
      "div",
      "flex items-center gap-3",
      [
        el(
          "button",
          'relative h-6 w-11 rounded-full transition-colors ${data.enabled ? "bg-primary" : "bg-muted"}',
          [
            el(
              "div",
              'absolute top-0.5 h-5 w-5 rounded-full bg-white shadow transition-transform ${data.enabled ? "translate-x-5" : "translate-x-0.5"}',
            ),
          ],
          { events: { click: "data.enabled = !data.enabled" } },
        ),
        text("text-sm text-muted-foreground", '${data.enabled ? "已开启" : "已关闭"}'),
      ],
      { data: { enabled: false } },
    ),
  },
  {
    id: "tabs",
    name: "选项卡",
    description: "Tab 切换组件",
    category: "interactive",
    icon: "LayoutList",
    tags: ["tabs", "navigation", "interactive"],
    schema: el(
      "div",
      null,
      [
        el("div", "flex border-b border-border", [tabButton(1), tabButton(2), tabButton(3)]),
        el(
          "div",
          "p-4",
          [1, 2, 3].map((n) =>
            text("text-sm text-foreground", `这是选项卡 ${n} 的内容`, {
              condition: `data.activeTab === "tab${n}"`,
            }),
          ),
        ),
      ],
      { data: { activeTab: "tab1" } },
    ),
  },
  {
    id: "accordion",
    name: "折叠面板",
    description: "可展开/收起的面板",
    category: "interactive",
    icon: "ChevronDown",
    tags: ["accordion", "collapsible", "interactive"],
    schema: el(
      "div",
      "rounded-lg border border-border",
      [
        el(
          "button",
          "flex w-full items-center justify-between px-4 py-3 text-sm font-medium text-foreground",
          [
            text("", "折叠面板标题"),
            text('transition-transform ${data.isOpen ? "rotate-180" : ""}', "▼"),
          ],
          { events: { click: "data.isOpen = !data.isOpen" } },
        ),
        el(
          "div",
          "border-t border-border px-4 py-3 text-sm text-muted-foreground",
          ["这是折叠面板的内容，点击标题可以展开或收起。"],
          { condition: "data.isOpen" },
        ),
      ],
      { data: { isOpen: false } },
    ),
  },
  {
    id: "rating",
    name: "评分组件",
    description: "星级评分",
    category: "interactive",
    icon: "Star",
    tags: ["rating", "stars", "interactive"],
    schema: el(
      "div",
      "flex items-center gap-1",
      [
        star(1),
        star(2),
        star(3),
        star(4),
        star(5),
        text("ml-2 text-sm text-muted-foreground", "${data.rating} / 5"),
      ],
      { data: { rating: 3 } },
    ),
  },
  {
    id: "stepper",
    name: "步进器",
    description: "步骤进度指示器",
    category: "interactive",
    icon: "ListOrdered",
    tags: ["stepper", "steps", "interactive"],
    schema: el(
      "div",
      "flex items-center gap-2",
      [stepCircle(1), stepConnector(2), stepCircle(2), stepConnector(3), stepCircle(3)],
      { data: { step: 2 } },
    ),
  },
  {
    id: "search",
    name: "搜索框",
    description: "带图标的搜索输入",
    category: "interactive",
    icon: "Search",
    tags: ["search", "input", "interactive"],
    schema: el(
      "div",
      "flex items-center gap-2 rounded-md border border-border bg-background px-3 py-2",
      [
        text("text-muted-foreground", "🔍"),
        el("input", "flex-1 bg-transparent text-sm outline-none", [], {
          props: { type: "text", placeholder: "搜索...", value: "${data.query}" },
          events: { input: "data.query = event.target.value" },
        }),
        el("button", "text-sm text-muted-foreground hover:text-foreground", ["✕"], {
          condition: "data.query.length > 0",
          events: { click: 'data.query = ""' },
        }),
      ],
      { data: { query: "" } },
    ),
  },
  {
    id: "table",
    name: "表格",
    description: "带数据绑定的表格",
    category: "advanced",
    icon: "Table",
    tags: ["table", "data"],
    schema: el(
      "div",
      "overflow-hidden rounded-lg border border-border",
      [
        el("div", "grid grid-cols-3 bg-muted/50 px-4 py-2 text-sm font-medium text-foreground", [
          text("", "ID"),
          text("", "姓名"),
          text("", "邮箱"),
        ]),
        el(
          "div",
          "grid grid-cols-3 border-t border-border px-4 py-2 text-sm",
          [
            text("text-muted-foreground", "${row.id}"),
            text("text-foreground", "${row.name}"),
            text("text-muted-foreground", "${row.email}"),
          ],
          { loop: { items: "data.rows", itemName: "row" } },
        ),
      ],
      {
        data: {
          rows: [
            { id: 1, name: "张三", email: "zhangsan@example.com" },
            { id: 2, name: "李四", email: "lisi@example.com" },
            { id: 3, name: "王五", email: "wangwu@example.com" },
          ],
        },
      },
    ),
  },
  {
    id: "form",
    name: "表单",
    description: "完整表单示例",
    category: "advanced",
    icon: "FileText",
    tags: ["form", "input"],
    schema: el(
      "div",
      "flex flex-col gap-4 rounded-lg border border-border p-4",
      [
        text("text-lg font-semibold text-foreground", "联系表单"),
        el("input", "rounded-md border border-border bg-background px-3 py-2 text-sm", [], {
          props: { type: "text", placeholder: "请输入姓名", value: "${data.name}" },
          events: { change: "data.name = event.target.value" },
        }),
        el("input", "rounded-md border border-border bg-background px-3 py-2 text-sm", [], {
          props: { type: "email", placeholder: "请输入邮箱", value: "${data.email}" },
          events: { change: "data.email = event.target.value" },
        }),
        el(
          "button",
          "rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground hover:bg-primary/90",
          ["提交"],
        ),
      ],
      { data: { name: "", email: "", message: "" } },
    ),
  },
  {
    id: "list",
    name: "列表",
    description: "循环渲染列表",
    category: "advanced",
    icon: "List",
    tags: ["list", "loop"],
    schema: el(
      "div",
      "flex flex-col gap-2",
      [
        el(
          "div",
          "flex items-center gap-2 rounded-md border border-border px-3 py-2 text-sm",
          [
            text("text-muted-foreground", "${idx + 1}."),
            text(
              'flex-1 ${item.completed ? "text-muted-foreground line-through" : "text-foreground"}',
              "${item.text}",
            ),
            text("text-green-500", "✓", { condition: "item.completed" }),
          ],
          { loop: { items: "data.items", itemName: "item", indexName: "idx" } },
        ),
      ],
      {
        data: {
          items: [
            { id: 1, text: "第一个列表项", completed: false },
            { id: 2, text: "第二个列表项", completed: true },
            { id: 3, text: "第三个列表项", completed: false },
          ],
        },
      },
    ),
  },
  {
    id: "stat-card",
    name: "统计卡片",
    description: "数字统计展示",
    category: "data",
    icon: "TrendingUp",
    tags: ["stat", "number", "data"],
    schema: el(
      "div",
      "rounded-lg border border-border bg-card p-4",
      [
        text("text-sm text-muted-foreground", "总收入"),
        text("mt-1 text-2xl font-bold text-foreground", "¥${data.value}"),
        el("div", "mt-1 flex items-center gap-1 text-xs", [
          text(
            '${data.change >= 0 ? "text-green-500" : "text-red-500"}',
            '${data.change >= 0 ? "+" : ""}${data.change}%',
          ),
          text("text-muted-foreground", "相比上月"),
        ]),
      ],
      { data: { value: 12580, change: 12.5 } },
    ),
  },
  {
    id: "progress-ring",
    name: "进度环",
    description: "圆形进度指示",
    category: "data",
    icon: "CircleDot",
    tags: ["progress", "circle", "data"],
    schema: el(
      "div",
      "flex items-center gap-4",
      [
        el("div", "relative flex h-20 w-20 items-center justify-center", [
          el("div", "absolute inset-0 rounded-full border-8 border-muted"),
          el(
            "div",
            "absolute inset-0 rounded-full border-8 border-primary border-r-transparent border-b-transparent",
          ),
          text("text-lg font-bold text-foreground", "${data.percent}%"),
        ]),
        el("div", "flex flex-col", [
          text("text-sm font-medium text-foreground", "完成度"),
          text("text-xs text-muted-foreground", "任务进度"),
        ]),
      ],
      { data: { percent: 75 } },
    ),
  },
  {
    id: "price-card",
    name: "价格卡",
    description: "定价展示组件",
    category: "data",
    icon: "CreditCard",
    tags: ["price", "pricing", "data"],
    schema: el("div", "flex flex-col gap-4 rounded-lg border border-border bg-card p-6", [
      el("div", null, [
        text("text-lg font-semibold text-foreground", "专业版"),
        text("text-sm text-muted-foreground", "适合中小团队"),
      ]),
      el("div", "flex items-baseline gap-1", [
        text("text-3xl font-bold text-foreground", "¥99"),
        text("text-sm text-muted-foreground", "/月"),
      ]),
      el("div", "flex flex-col gap-2", [
        priceLine("无限项目"),
        priceLine("团队协作"),
        priceLine("优先支持"),
      ]),
      el(
        "button",
        "rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground hover:bg-primary/90",
        ["立即订阅"],
      ),
    ]),
  },
];
