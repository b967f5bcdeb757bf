#!/usr/bin/env python3
"""Writes the four device layouts (*.ui) of this folder.

The keyboard's key positions follow the keyboard layout key table: index n of
that table is the button "key_n" here. Keys a US board does not have (the
international keys, right Win, whose place FN takes) keep a button so every
position of the table is addressable, but it is hidden.

Run from this folder: python3 make_device_layouts.py
"""
import sys
from xml.sax.saxutils import escape

import layout_headset_audio
import layout_lighting
import layout_macro

U = 28          # one key unit in pixels
PAD = 18        # board margin inside the picture

def prop(name, inner, stdset=True):
    s = '' if stdset else ' stdset="0"'
    return f'<property name="{name}"{s}>{inner}</property>'

def string(v):
    return f'<string>{escape(v)}</string>'

def rect(x, y, w, h):
    return f'<rect><x>{x}</x><y>{y}</y><width>{w}</width><height>{h}</height></rect>'

def widget(cls, name, props=(), children=(), layout=None):
    body = ''.join(props)
    if layout is not None:
        body += layout
    body += ''.join(children)
    return f'<widget class="{cls}" name="{name}">{body}</widget>'

def key(n, x, y, w, h, legend, hidden=False, flat=False):
    props = [prop('geometry', rect(round(x), round(y), round(w), round(h))),
             prop('legend', string(legend), stdset=False)]
    if flat:
        props.append(prop('flat', '<bool>true</bool>', stdset=False))
    if hidden:
        props.append(prop('visible', '<bool>false</bool>'))
    return widget('DeviceKeyButton', f'key_{n}', props)

def light(n, x, y, w, h):
    return widget('DeviceKeyButton', f'light_{n}', [prop('geometry', rect(round(x), round(y), round(w), round(h)))])

def box(kind, name, items, margins=(0, 0, 0, 0), spacing=8, stretch=None):
    l, t, r, b = margins
    body = (prop('spacing', f'<number>{spacing}</number>') + prop('leftMargin', f'<number>{l}</number>') +
            prop('topMargin', f'<number>{t}</number>') + prop('rightMargin', f'<number>{r}</number>') +
            prop('bottomMargin', f'<number>{b}</number>'))
    for it in items:
        body += f'<item>{it}</item>'
    st = f' stretch="{stretch}"' if stretch else ''
    return f'<layout class="{kind}" name="{name}_layout"{st}>{body}</layout>'

_spacers = [0]
def spacer(horizontal=True):
    _spacers[0] += 1
    orient = 'Qt::Horizontal' if horizontal else 'Qt::Vertical'
    return (f'<spacer name="sp{_spacers[0]}">{prop("orientation", f"<enum>{orient}</enum>")}'
            f'{prop("sizeHint", "<size><width>0</width><height>0</height></size>")}</spacer>')

def label(name, text_id=None, role=None, text=None):
    props = []
    if text_id:
        props.append(prop('textId', string(text_id), stdset=False))
        props.append(prop('text', string(text_id)))
    if text:
        props.append(prop('text', string(text)))
    if role:
        props.append(prop('role', string(role), stdset=False))
    return widget('QLabel', name, props)

def titled(name, text_id, body_items):
    return widget('QWidget', name, [prop('role', string('card'), stdset=False)],
                  layout=box('QVBoxLayout', name, [label(name + '_title', text_id, 'section')] + body_items,
                             (14, 8, 14, 8), 6))

def row(name, items, spacing=10):
    return widget('QWidget', name, layout=box('QHBoxLayout', name, items + [spacer()], spacing=spacing))

def option(cls, name, text_id, group=None):
    props = [prop('textId', string(text_id), stdset=False), prop('text', string(text_id))]
    if cls == 'QRadioButton':
        props.append(prop('autoExclusive', '<bool>true</bool>'))
    return widget(cls, name, props)

def slider(name, lo, hi, value, width=220):
    return widget('QSlider', name, [prop('orientation', '<enum>Qt::Horizontal</enum>'),
                                     prop('minimum', f'<number>{lo}</number>'),
                                     prop('maximum', f'<number>{hi}</number>'),
                                     prop('value', f'<number>{value}</number>'),
                                     prop('minimumSize', f'<size><width>{width}</width><height>0</height></size>')])

def edit(name, width=70):
    return widget('QLineEdit', name, [prop('maximumSize', f'<size><width>{width}</width><height>16777215</height></size>')])

def placeholder(name, text_id):
    return widget('QWidget', name, layout=box('QVBoxLayout', name, [
        spacer(False), label(name + '_label', text_id, 'hint'), spacer(False)], (24, 24, 24, 24)))

def stacked(name, pages):
    return widget('QStackedWidget', name, children=pages)

def picture(panel_name, svg, w, h, buttons):
    # The picture is drawn for w x h and shrinks (keeping its proportions)
    # into whatever height the function page leaves it.
    bg = widget('QLabel', 'device_picture', [prop('geometry', rect(0, 0, w, h)),
                                            prop('svg', string(svg), stdset=False)])
    expanding = ('<sizepolicy hsizetype="Expanding" vsizetype="Expanding">'
                 '<horstretch>0</horstretch><verstretch>1</verstretch></sizepolicy>')
    panel = widget('SelectPanel', panel_name, [
        prop('sizePolicy', expanding),
        prop('minimumSize', f'<size><width>{w // 5}</width><height>{MIN_PICTURE_HEIGHT}</height></size>'),
        prop('maximumSize', f'<size><width>{w}</width><height>{h}</height></size>')], [bg] + buttons)
    return widget('QWidget', 'device_picture_row', [prop('sizePolicy', expanding)],
                  layout=box('QHBoxLayout', 'device_picture_row', [panel]))

MIN_PICTURE_HEIGHT = 72

def scrolled(inner):
    # The function pages scroll when the window is too short for them.
    contents = widget('QWidget', 'device_function_contents', layout=box('QVBoxLayout', 'device_function_contents',
                                                                       [inner]))
    return widget('QScrollArea', 'device_function_scroll', [
        prop('widgetResizable', '<bool>true</bool>'), prop('frameShape', '<enum>QFrame::NoFrame</enum>'),
        prop('horizontalScrollBarPolicy', '<enum>Qt::ScrollBarAlwaysOff</enum>'),
        prop('styleSheet', string('#device_function_scroll, #qt_scrollarea_viewport, #device_function_contents '
                                  '{ background: transparent; } '
                                  'QScrollBar:vertical { background: #15181e; width: 8px; margin: 0; border: none; } '
                                  'QScrollBar::handle:vertical { background: #323845; border-radius: 4px; '
                                  'min-height: 24px; } '
                                  'QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; } '
                                  'QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical '
                                  '{ background: none; }'))], [contents])

def page(root_items):
    root_items = root_items[:-1] + [scrolled(root_items[-1])]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Generated by make_device_layouts.py -->\n<ui version="4.0">'
            '<class>DevicePage</class>' +
            widget('QWidget', 'device_page_root', [prop('role', string('devicepage'), stdset=False)],
                   layout=box('QVBoxLayout', 'device_page_root', root_items, (16, 8, 16, 8), 8,
                              stretch='0,1,0')) +
            '<customwidgets><customwidget><class>DeviceKeyButton</class><extends>QAbstractButton</extends></customwidget>'
            '<customwidget><class>SelectPanel</class><extends>QWidget</extends></customwidget>'
            '<customwidget><class>DeviceProfile</class><extends>QWidget</extends></customwidget>'
            '<customwidget><class>RecoilPlot</class><extends>QWidget</extends></customwidget>'
            '<customwidget><class>ColorPalette</class><extends>QWidget</extends></customwidget></customwidgets>'
            '</ui>\n')

def profile_item():
    return widget('DeviceProfile', 'DeviceProfileItem')


# ------------------------------------------------------------ key page --
def combo(name, access_id):
    return widget('QComboBox', name, [prop('accessibleName', string(access_id)),
                                       prop('minimumSize', '<size><width>180</width><height>0</height></size>')])

def named_edit(name, access_id, width=70, read_only=False):
    props = [prop('accessibleName', string(access_id)),
             prop('maximumSize', f'<size><width>{width}</width><height>16777215</height></size>')]
    if read_only:
        props.append(prop('readOnly', '<bool>true</bool>'))
    return widget('QLineEdit', name, props)

def field(name, text_id, control):
    return row(name, [label(name + '_label', text_id), control])

def key_tab(name, items):
    return widget('QWidget', name, layout=box('QVBoxLayout', name, items + [spacer(False)], (0, 4, 0, 0), 6))

def key_page():
    tabs = [
        key_tab('keyset_tab_default', [label('keyset_default_hint', 'key_function_default_hint', 'hint')]),
        key_tab('keyset_tab_mouse', [field('keyset_mousekey_row', 'key_function_mouse', combo('keyset_mousekey_combo', 'key_function_mouse'))]),
        key_tab('keyset_tab_swing', [
            field('keyset_mouseswing_row', 'key_function_swing', combo('keyset_mouseswing_combo', 'key_function_swing')),
            row('keyset_mouseswing_values', [label('keyset_mouseswing_num_label', 'key_count_text'),
                                             named_edit('keyset_mouseswing_num_edit', 'key_count_text'),
                                             label('keyset_mouseswing_delay_label', 'key_delay_text'),
                                             named_edit('keyset_mouseswing_delay_edit', 'key_delay_text'),
                                             label('keyset_mouseswing_speed_label', 'key_speed_text'),
                                             named_edit('keyset_mouseswing_speed_edit', 'key_speed_text')])]),
        key_tab('keyset_tab_wheel', [
            field('keyset_mousewheel_row', 'key_function_wheel', combo('keyset_mousewheel_combo', 'key_function_wheel')),
            row('keyset_mousewheel_values', [label('keyset_mousewheel_num_label', 'key_count_text'),
                                             named_edit('keyset_mousewheel_num_edit', 'key_count_text'),
                                             label('keyset_mousewheel_delay_label', 'key_delay_text'),
                                             named_edit('keyset_mousewheel_delay_edit', 'key_delay_text'),
                                             label('keyset_mousewheel_speed_label', 'key_speed_text'),
                                             named_edit('keyset_mousewheel_speed_edit', 'key_speed_text')])]),
        key_tab('keyset_tab_dpi', [field('keyset_mousedpi_row', 'key_function_dpi', combo('keyset_mousedpi_combo', 'key_function_dpi'))]),
        key_tab('keyset_tab_fire', [row('keyset_mousefire_values', [
            label('keyset_mousefire_interval_label', 'key_interval_text'),
            named_edit('keyset_mousefire_interval_edit', 'key_interval_text'),
            label('keyset_mousefire_num_label', 'key_count_text'),
            named_edit('keyset_mousefire_num_edit', 'key_count_text')])]),
        key_tab('keyset_tab_keyboard', [
            row('keyset_modifier_row', [option('QRadioButton', f'key_ComBox_check_{i}', t) for i, t in
                                        enumerate(['key_modifier_none', 'key_modifier_ctrl', 'key_modifier_shift',
                                                   'key_modifier_alt', 'key_modifier_win'])]),
            field('keyset_keyboard_row', 'key_capture_text',
                  named_edit('keyset_keyboard_text_edit', 'key_capture_text', 220, read_only=True))]),
        key_tab('keyset_tab_media', [field('keyset_media_row', 'key_function_media', combo('keyset_media_combo', 'key_function_media'))]),
        key_tab('keyset_tab_system', [field('keyset_system_row', 'key_function_system', combo('keyset_system_combo', 'key_function_system'))]),
        key_tab('keyset_tab_macro', [
            field('keyset_macro_row', 'key_function_macro', combo('keyset_macro_combo', 'key_function_macro')),
            field('keyset_macro_over_row', 'macro_play_mode_text', combo('keyset_macro_over_combo', 'macro_play_mode_text')),
            widget('QWidget', 'keyset_macro_cycle_layout', [prop('visible', '<bool>false</bool>')],
                   layout=box('QHBoxLayout', 'keyset_macro_cycle_layout', [
                       label('keyset_macro_cycle_label', 'macro_play_times_text'),
                       named_edit('keyset_macro_cycle_edit', 'macro_play_times_text'), spacer()]))]),
        key_tab('keyset_tab_gun', [field('keyset_gunkey_row', 'key_function_gun', combo('keyset_gunkey_combo', 'key_function_gun'))]),
        key_tab('keyset_tab_shortcut', [field('keyset_combokey_row', 'key_function_shortcut', combo('keyset_combokey_combo', 'key_function_shortcut'))]),
    ]
    buttons = row('keyset_buttons_row', [option('QPushButton', 'key_butt_keysave', 'key_apply_text'),
                                         option('QPushButton', 'key_butt_keycancel', 'key_cancel_text'),
                                         option('QPushButton', 'key_butt_keydefalut', 'key_default_text'),
                                         option('QPushButton', 'key_butt_prosave', 'key_save_device_text')])
    editor = widget('QWidget', 'keyset_layout', [prop('visible', '<bool>false</bool>')],
                    layout=box('QVBoxLayout', 'keyset_layout', [
                        field('keyset_function_row', 'key_function_text', combo('keyset_function_combo', 'key_function_text')),
                        stacked('function_switch_tablayout', tabs), buttons], (0, 0, 0, 0), 8))
    hint = label('keyset_select_hint', 'key_select_hint', 'hint')
    translator = widget('QLabel', 'text_test', [prop('visible', '<bool>false</bool>')])
    body = [titled('keyset_card', 'key_page_title', [hint, editor]), translator, spacer(False)]
    return widget('QWidget', 'key_page', layout=box('QVBoxLayout', 'key_page',
                  [widget('QWidget', 'KeySetControlItem', layout=box('QVBoxLayout', 'KeySetControlItem', body, (0, 0, 0, 0), 10))]))

# ---------------------------------------------------------------- keyboard --
def keyboard_keys():
    keys = []
    # Column origins (units): M column, main block, navigation block, keypad.
    mx, ax, nx, px = 0.0, 1.5, 17.0, 20.5
    r0, r1 = 0.0, 1.5  # function row, number row; later rows one unit apart

    def k(n, col, row, w, legend, h=1.0, hidden=False):
        keys.append((n, col, row, w, h, legend, hidden))

    # Function row: Esc, F1-F12, Print Screen, Scroll Lock, Pause.
    k(0, ax, r0, 1, 'Esc')
    fx = [ax + 2, ax + 3, ax + 4, ax + 5, ax + 6.5, ax + 7.5, ax + 8.5, ax + 9.5, ax + 11, ax + 12, ax + 13, ax + 14]
    for i, x in enumerate(fx):
        k(1 + i, x, r0, 1, f'F{i + 1}')
    for i, legend in enumerate(['PrtSc', 'ScrLk', 'Pause']):
        k(13 + i, nx + i, r0, 1, legend)
    # GM, calculator, mute, volume down, volume up, play/pause above the keypad:
    # two rows of three, wide enough for their legends on one line.
    media = [(16, 'GM'), (17, 'Calc'), (18, 'Mute'), (19, 'Vol-'), (20, 'Vol+'), (103, '▶II')]
    for i, (n, legend) in enumerate(media):
        k(n, px + (i % 3) * (4 / 3), r0 - 0.1 + (i // 3) * 0.75, 4 / 3 - 0.06, legend, h=0.7)

    # Number row.
    k(21, ax, r1, 1, '`')
    for i, legend in enumerate('1234567890'):
        k(22 + i, ax + 1 + i, r1, 1, legend)
    k(32, ax + 11, r1, 1, '-'); k(33, ax + 12, r1, 1, '='); k(34, ax + 13, r1, 2, 'Back')
    for i, legend in enumerate(['Ins', 'Home', 'PgUp']):
        k(35 + i, nx + i, r1, 1, legend)
    for i, legend in enumerate(['Num', '/', '*', '-']):
        k(38 + i, px + i, r1, 1, legend)

    # Tab row.
    r = r1 + 1
    k(42, ax, r, 1.5, 'Tab')
    for i, legend in enumerate('QWERTYUIOP'):
        k(43 + i, ax + 1.5 + i, r, 1, legend)
    k(53, ax + 11.5, r, 1, '['); k(54, ax + 12.5, r, 1, ']'); k(55, ax + 13.5, r, 1.5, '\\')
    for i, legend in enumerate(['Del', 'End', 'PgDn']):
        k(56 + i, nx + i, r, 1, legend)
    for i, legend in enumerate('789'):
        k(59 + i, px + i, r, 1, legend)
    k(119, px + 3, r, 1, '+', h=2)

    # Home row.
    r += 1
    k(63, ax, r, 1.75, 'Caps')
    for i, legend in enumerate('ASDFGHJKL'):
        k(64 + i, ax + 1.75 + i, r, 1, legend)
    k(73, ax + 10.75, r, 1, ';'); k(74, ax + 11.75, r, 1, "'"); k(75, ax + 12.75, r, 2.25, 'Enter')
    for i, legend in enumerate('456'):
        k(76 + i, px + i, r, 1, legend)

    # Shift row.
    r += 1
    k(84, ax, r, 2.25, 'Shift')
    for i, legend in enumerate('ZXCVBNM'):
        k(85 + i, ax + 2.25 + i, r, 1, legend)
    k(92, ax + 9.25, r, 1, ','); k(93, ax + 10.25, r, 1, '.'); k(94, ax + 11.25, r, 1, '/')
    k(95, ax + 12.25, r, 2.75, 'Shift')
    k(96, nx + 1, r, 1, '↑')
    for i, legend in enumerate('123'):
        k(97 + i, px + i, r, 1, legend)
    k(118, px + 3, r, 1, 'Ent', h=2)

    # Bottom row.
    r += 1
    bottom = [(105, 1.25, 'Ctrl'), (106, 1.25, 'Win'), (107, 1.25, 'Alt'), (108, 6.25, ''),
              (109, 1.25, 'Alt'), (110, 1.25, 'FN'), (111, 1.25, 'Menu'), (112, 1.25, 'Ctrl')]
    x = ax
    for n, w, legend in bottom:
        k(n, x, r, w, legend)
        x += w
    for i, legend in enumerate(['←', '↓', '→']):
        k(113 + i, nx + i, r, 1, legend)
    k(116, px, r, 2, '0'); k(117, px + 2, r, 1, '.')

    # M1-M5 down the left edge.
    for i in range(5):
        k(120 + i, mx, r1 + i, 1, f'M{i + 1}')

    # Positions the board has no key for; hidden but bound.
    for n in [62, 79, 80, 81, 82, 83, 100, 101, 102, 104, 125]:
        k(n, ax, r1, 1, '', hidden=True)
    return keys

def keyboard_layout():
    keys = keyboard_keys()
    assert sorted(n for n, *_ in keys) == list(range(126)), 'every key position once'
    width = round(24.5 * U) + 2 * PAD
    height = round(6.5 * U) + 2 * PAD
    buttons = []
    gap = 3
    for n, col, rw, w, h, legend, hidden in keys:
        buttons.append(key(n, PAD + col * U + gap / 2, PAD + rw * U + gap / 2, w * U - gap, h * U - gap, legend, hidden))
    pic = picture('device_key_light', 'images/devices/keyboard.svg', width, height, buttons)
    system = system_keyboard()
    key_function = stacked('device_key_function_switch', [
        layout_lighting.lighting_page(sys.modules[__name__], 'keyboard'),
        key_page(),
        placeholder('key_function_page_2', 'page_placeholder')])
    function = stacked('device_function_switch', [
        key_function, layout_macro.macro_page(sys.modules[__name__]),
        placeholder('function_page_2', 'page_placeholder'), system])
    return page([profile_item(), pic, function]), (width, height)

def system_keyboard():
    polling = row('polling_rate_row', [option('QRadioButton', f'polling_rate_option_{i}', t) for i, t in
                                        enumerate(['polling_125', 'polling_250', 'polling_500', 'polling_1000'])])
    delay = row('repeat_delay_row', [option('QRadioButton', f'repeat_delay_check_{i}', f'repeat_delay_{i}')
                                      for i in range(4)] + [label('repeat_delay_time_label1', 'Repeat_Delay_Time')])
    rate = row('repeat_rate_row', [label('repeat_rate_slow', 'repeat_rate_slow', 'hint'),
                                    slider('repeat_rate_slider', 0, 30, 20),
                                    label('repeat_rate_fast', 'repeat_rate_fast', 'hint')])
    test = row('repeat_test_row', [widget('QTextEdit', 'repeat_input_richedit', [
        prop('maximumSize', '<size><width>360</width><height>34</height></size>'),
        prop('placeholderText', string(''))]), option('QPushButton', 'reset_repeat_btn', 'reset_repeat_text')])
    flags = row('keyboard_flags_row', [option('QCheckBox', 'winlockflag_option', 'winlock_text'),
                                        option('QCheckBox', 'wflag_option', 'wflag_text'),
                                        option('QCheckBox', '6flag_option', 'key6_text'),
                                        option('QPushButton', 'windowdeviceset_0', 'windowdeviceset_keyboard_text')])
    body = [titled('polling_card', 'polling_rate_title', [polling]),
            titled('repeat_card', 'repeat_title', [delay, rate, test]),
            titled('flags_card', 'keyboard_flags_title', [flags]), spacer(False)]
    return widget('QWidget', 'keyboard_system_page', layout=box('QVBoxLayout', 'keyboard_system_page', body,
                                                                 (0, 0, 0, 0), 10))

# ------------------------------------------------------------------- mouse --
def mouse_layout():
    width, height = 470, 330
    # Mouse seen from above, centred at x=235; buttons over its parts.
    b = [
        (0, 168, 40, 62, 96, 'L'), (1, 240, 40, 62, 96, 'R'), (2, 222, 58, 26, 44, ''),
        (3, 122, 150, 36, 40, 'Fwd'), (4, 122, 196, 36, 40, 'Back'),
        (5, 222, 108, 26, 20, '+'), (6, 222, 132, 26, 20, '-'), (7, 222, 156, 26, 20, 'DPI'),
        (8, 222, 250, 26, 22, 'GM'), (9, 310, 150, 44, 44, 'Sniper'), (10, 122, 104, 36, 40, 'Fire'),
    ]
    buttons = [key(n, x, y, w, h, legend, flat=n in (0, 1, 2)) for n, x, y, w, h, legend in b]
    # Fifteen lights: seven down each flank and the logo.
    for i in range(7):
        buttons.append(light(i, 170 - i * 1.5, 130 + i * 22, 12, 16))
        buttons.append(light(7 + i, 288 + i * 1.5, 130 + i * 22, 12, 16))
    buttons.append(light(14, 220, 200, 30, 30))
    pic = picture('mouse_device_key_light', 'images/devices/mouse.svg', width, height, buttons)
    key_function = stacked('device_key_function_switch', [
        layout_lighting.lighting_page(sys.modules[__name__], 'mouse'), key_page(),
        recoil_page()])
    function = stacked('device_function_switch', [key_function, layout_macro.macro_page(sys.modules[__name__]),
                                                  dpi_page(), system_mouse()])
    return page([profile_item(), pic, function]), (width, height)

# ---------------------------------------------------------- recoil page --
def recoil_page():
    # The mouse's four recoil patterns: which one (gun), its steps, the
    # selected step's values, and the path the cursor is pulled along.
    def button(name, text_id):
        return widget('QPushButton', name, [prop('textId', string(text_id), stdset=False),
                                            prop('text', string(text_id)),
                                            prop('accessibleName', string(text_id))])
    guns = row('shoot_gun_row', [label('shoot_gun_label', 'recoil_pattern_text'),
                                 button('bullet_selected_prev', 'recoil_prev_text')] +
               [option('QRadioButton', f'shoot_gun_op_{i}', f'gun_{i + 1}_txt') for i in range(4)] +
               [button('bullet_selected_next', 'recoil_next_text')])
    steps = widget('QListWidget', 'bullet_list', [
        prop('accessibleName', string('recoil_steps_text')),
        prop('minimumSize', '<size><width>170</width><height>120</height></size>'),
        prop('maximumSize', '<size><width>200</width><height>150</height></size>')])
    step_buttons = row('bullet_step_buttons', [button('bullet_insert_btn', 'recoil_insert_text'),
                                               button('bullet_delete_btn', 'recoil_delete_text')], spacing=6)
    list_column = widget('QWidget', 'bullet_list_column', layout=box('QVBoxLayout', 'bullet_list_column', [
        label('bullet_list_label', 'recoil_steps_text'), steps, step_buttons], (0, 0, 0, 0), 6))
    # Where "Insert step" puts the new step.
    insert_place = widget('QWidget', 'bullet_insert_column', layout=box('QVBoxLayout', 'bullet_insert_column', [
        label('bullet_insert_label', 'recoil_insert_text')] + [
        option('QRadioButton', f'mouse_device_seting_option_{i}', t) for i, t in
        enumerate(['recoil_insert_after', 'recoil_insert_before', 'recoil_insert_end'])], (0, 6, 0, 0), 4))
    editor = widget('QWidget', 'bullet_editor', layout=box('QVBoxLayout', 'bullet_editor', [
        label('bullet_editor_label', 'recoil_step_text', 'section'),
        row('bullet_x_row', [option('QCheckBox', 'bullet_x_check', 'recoil_move_x_text'),
                             named_edit('bullet_x_eidt', 'recoil_move_x_text', 60)], spacing=6),
        row('bullet_y_row', [option('QCheckBox', 'bullet_y_check', 'recoil_move_y_text'),
                             named_edit('bullet_y_eidt', 'recoil_move_y_text', 60)], spacing=6),
        row('bullet_delay_row', [label('bullet_delay_label', 'recoil_delay_text'),
                                 named_edit('bullet_delay_eidt', 'recoil_delay_text', 60)], spacing=6),
        insert_place, spacer(False)], (0, 0, 0, 0), 4))
    plot = widget('RecoilPlot', 'recoil_plot', [
        prop('minimumSize', '<size><width>200</width><height>120</height></size>'),
        prop('maximumSize', '<size><width>16777215</width><height>190</height></size>'),
        prop('sizePolicy', '<sizepolicy hsizetype="Expanding" vsizetype="Preferred">'
                           '<horstretch>1</horstretch><verstretch>0</verstretch></sizepolicy>')])
    plot_options = row('bullet_plot_row', [label('bullet_plot_label', 'recoil_plot_text')] +
                       [option('QRadioButton', f'bullet_op_{i}', t) for i, t in
                        enumerate(['recoil_plot_one', 'recoil_plot_all'])], spacing=6)
    plot_column = widget('QWidget', 'recoil_plot_column', [
        prop('sizePolicy', '<sizepolicy hsizetype="Expanding" vsizetype="Preferred">'
                           '<horstretch>1</horstretch><verstretch>0</verstretch></sizepolicy>')],
        layout=box('QVBoxLayout', 'recoil_plot_column', [plot_options, plot], (0, 0, 0, 0), 4))
    body = widget('QWidget', 'recoil_body', layout=box('QHBoxLayout', 'recoil_body', [
        list_column, editor, plot_column], spacing=14))
    files = row('shootdate_buttons_row', [button('shootdate_import_btn', 'recoil_import_text'),
                                          button('shootdate_export_btn', 'recoil_export_text'),
                                          button('shootdate_reset_btn', 'recoil_reset_text'),
                                          button('shootdate_save_btn', 'recoil_save_text')])
    card = titled('recoil_card', 'recoil_page_title', [guns, body, files])
    return widget('QWidget', 'recoil_page', layout=box('QVBoxLayout', 'recoil_page', [card, spacer(False)],
                                                       (0, 0, 0, 0), 10))

def dpi_page():
    rows = []
    for n in range(5):
        swatch = widget('QPushButton', f'DPI_color_option_{n}', [
            prop('role', string('swatch'), stdset=False),
            prop('minimumSize', '<size><width>22</width><height>22</height></size>'),
            prop('maximumSize', '<size><width>22</width><height>22</height></size>')])
        rows.append(widget('QWidget', f'DPI_layout_{n}', layout=box('QHBoxLayout', f'DPI_layout_{n}', [
            option('QCheckBox', f'DPI_enable_check_{n}', f'dpi_stage_{n}'),
            option('QRadioButton', f'DPI_select_check_{n}', 'dpi_active_text'),
            slider(f'DPI_slider_{n}', 0, 127, 4 * (n + 1), 260), edit(f'DPI_edit_{n}'), swatch, spacer()], spacing=12)))
    sensor = row('telmo_dpi_row', [label('telmo_dpi_label', 'sensor_dpi_text'),
                                    slider('telmo_DPI_slider_0', 200, 6500, 1600, 260), edit('telmo_DPI_edit_0')])
    body = [titled('dpi_card', 'dpi_title', rows), titled('sensor_dpi_card', 'sensor_dpi_title', [sensor]),
            spacer(False)]
    return widget('QWidget', 'mouse_dpi_page', layout=box('QVBoxLayout', 'mouse_dpi_page', body, (0, 0, 0, 0), 10))

def system_mouse():
    polling = row('mouse_polling_row', [option('QRadioButton', f'polling_rate_option_{i}', t) for i, t in
                                         enumerate(['polling_125', 'polling_250', 'polling_500', 'polling_1000',
                                                    'polling_2000'])])
    speed = row('pointer_speed_row', [label('pointer_speed_label', 'pointer_speed_text'),
                                       slider('pointer_speed_slider', 1, 20, 10)])
    dbl = row('double_click_row', [label('double_click_label', 'double_click_text'),
                                    slider('double_click_slider', 200, 900, 500)])
    scroll = row('scroll_row', [label('scroll_speed_label', 'scroll_speed_text'), slider('scroll_speed_slider', 1, 20, 3),
                                option('QCheckBox', 'scrolls_page_check', 'scrolls_page_text')])
    precision = row('precision_row', [option('QCheckBox', 'pointer_precision_check', 'pointer_precision_text'),
                                       option('QPushButton', 'windowdeviceset_1', 'windowdeviceset_mouse_text')])
    body = [titled('mouse_polling_card', 'polling_rate_title', [polling]),
            titled('pointer_card', 'pointer_title', [speed, dbl, scroll, precision]), spacer(False)]
    return widget('QWidget', 'mouse_system_page', layout=box('QVBoxLayout', 'mouse_system_page', body, (0, 0, 0, 0), 10))

# --------------------------------------------------------------- mouse pad --
def pad_layout():
    width, height = 640, 300
    x0, y0, x1, y1 = 40, 40, 600, 260
    buttons = []
    # Fifteen lights round the edge: 5 along the top, 2 down the right side,
    # 6 back along the bottom, 2 up the left side, clockwise from the top left.
    pts = [(x0 + 40 + i * 120, y0 - 6) for i in range(5)]
    pts += [(x1 - 6, y0 + 60 + i * 100) for i in range(2)]
    pts += [(x1 - 40 - i * 96, y1 - 6) for i in range(6)]
    pts += [(x0 - 6, y1 - 60 - i * 100) for i in range(2)]
    for i, (x, y) in enumerate(pts):
        w, h = (40, 12) if y in (y0 - 6, y1 - 6) else (12, 40)
        buttons.append(light(i, x - (w // 2 if h == 12 else 0), y - (h // 2 if w == 12 else 0), w, h))
    pic = picture('pad_device_key_light', 'images/devices/mousepad.svg', width, height, buttons)
    function = stacked('device_function_switch', [stacked('device_key_function_switch', [
        layout_lighting.lighting_page(sys.modules[__name__], 'pad')])])
    return page([profile_item(), pic, function]), (width, height)

# ----------------------------------------------------------------- headset --
def headset_layout():
    import math
    width, height = 420, 330
    buttons = []
    # Six lights round each ear cup and one on the microphone.
    for side, cx in enumerate([110, 310]):
        for i in range(6):
            a = math.radians(90 + i * 60)
            buttons.append(light(side * 6 + i, cx + 44 * math.cos(a) - 8, 205 + 52 * math.sin(a) - 8, 16, 16))
    buttons.append(light(12, 60, 296, 18, 12))
    pic = picture('hs_device_key_light', 'images/devices/headset.svg', width, height, buttons)
    key_function = stacked('device_key_function_switch', [
        layout_lighting.lighting_page(sys.modules[__name__], 'headset'),
        layout_headset_audio.voice_page(sys.modules[__name__]), layout_headset_audio.magic_page(sys.modules[__name__])])
    function = stacked('device_function_switch', [key_function, placeholder('virtual71_page', 'page_audio_placeholder')])
    return page([profile_item(), pic, function]), (width, height)

# ---------------------------------------------------------------- pictures --
def keyboard_svg(w, h):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
  <defs>
    <linearGradient id="body" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#1c1f26"/><stop offset="1" stop-color="#0c0e12"/>
    </linearGradient>
    <linearGradient id="plate" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#0b0d10"/><stop offset="1" stop-color="#101318"/>
    </linearGradient>
  </defs>
  <rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="14" fill="url(#body)" stroke="#2e333e" stroke-width="1.5"/>
  <rect x="3.5" y="3.5" width="{w - 7}" height="{h - 7}" rx="13" fill="none" stroke="#ffffff" stroke-opacity="0.05"/>
  <rect x="{PAD - 6}" y="{PAD - 6}" width="{w - 2 * PAD + 12}" height="{h - 2 * PAD + 12}" rx="8" fill="url(#plate)"/>
  <text x="{w - PAD - 4}" y="{h - 4}" font-family="sans-serif" font-size="8" letter-spacing="2"
        fill="#3a4150" text-anchor="end">NORDA</text>
</svg>
'''

MOUSE_SVG = '''<svg xmlns="http://www.w3.org/2000/svg" width="470" height="330" viewBox="0 0 470 330">
  <defs>
    <linearGradient id="shell" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#22262e"/><stop offset="1" stop-color="#0d0f13"/>
    </linearGradient>
    <radialGradient id="shadow" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0" stop-color="#000" stop-opacity="0.55"/><stop offset="1" stop-color="#000" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <ellipse cx="235" cy="300" rx="120" ry="18" fill="url(#shadow)"/>
  <path d="M235 30 C300 30 318 80 320 140 C323 210 305 290 235 298 C165 290 147 210 150 140 C152 80 170 30 235 30 Z"
        fill="url(#shell)" stroke="#343a46" stroke-width="1.5"/>
  <path d="M235 32 L235 140" stroke="#07080a" stroke-width="2"/>
  <path d="M160 140 C190 150 280 150 310 140" stroke="#07080a" stroke-width="2" fill="none"/>
  <rect x="222" y="56" width="26" height="48" rx="13" fill="#0a0b0e" stroke="#3a404d"/>
  <path d="M165 60 C180 44 205 36 232 34" stroke="#ffffff" stroke-opacity="0.07" stroke-width="3" fill="none"/>
</svg>
'''

PAD_SVG = '''<svg xmlns="http://www.w3.org/2000/svg" width="640" height="300" viewBox="0 0 640 300">
  <defs>
    <linearGradient id="cloth" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#181b21"/><stop offset="1" stop-color="#0e1014"/>
    </linearGradient>
  </defs>
  <rect x="34" y="34" width="572" height="232" rx="16" fill="#0a0b0e" stroke="#2e333e" stroke-width="1.5"/>
  <rect x="46" y="46" width="548" height="208" rx="10" fill="url(#cloth)"/>
  <rect x="245" y="40" width="30" height="10" rx="3" fill="#1d2028" stroke="#343a46"/>
  <text x="320" y="160" font-family="sans-serif" font-size="16" letter-spacing="6" fill="#262b34"
        text-anchor="middle">NORDA</text>
</svg>
'''

HEADSET_SVG = '''<svg xmlns="http://www.w3.org/2000/svg" width="420" height="330" viewBox="0 0 420 330">
  <defs>
    <linearGradient id="band" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#262a33"/><stop offset="1" stop-color="#111318"/>
    </linearGradient>
    <radialGradient id="cup" cx="0.45" cy="0.4" r="0.6">
      <stop offset="0" stop-color="#252932"/><stop offset="1" stop-color="#0c0e12"/>
    </radialGradient>
  </defs>
  <path d="M80 200 C80 60 340 60 340 200" fill="none" stroke="url(#band)" stroke-width="20" stroke-linecap="round"/>
  <path d="M92 190 C95 80 325 80 328 190" fill="none" stroke="#343a46" stroke-width="1.2"/>
  <ellipse cx="110" cy="205" rx="58" ry="68" fill="url(#cup)" stroke="#343a46" stroke-width="1.5"/>
  <ellipse cx="310" cy="205" rx="58" ry="68" fill="url(#cup)" stroke="#343a46" stroke-width="1.5"/>
  <ellipse cx="110" cy="205" rx="30" ry="36" fill="#0a0b0e" stroke="#2b3039"/>
  <ellipse cx="310" cy="205" rx="30" ry="36" fill="#0a0b0e" stroke="#2b3039"/>
  <path d="M70 250 C50 280 52 300 68 302" fill="none" stroke="#1c1f26" stroke-width="7" stroke-linecap="round"/>
</svg>
'''

def write_pictures(keyboard_size):
    pics = {'keyboard.svg': keyboard_svg(*keyboard_size), 'mouse.svg': MOUSE_SVG, 'mousepad.svg': PAD_SVG,
            'headset.svg': HEADSET_SVG}
    for name, text in pics.items():
        with open('../images/devices/' + name, 'w', encoding='utf-8') as f:
            f.write(text)

if __name__ == '__main__':
    for name, build in [('keyboarddevice.ui', keyboard_layout), ('mousedevice.ui', mouse_layout),
                        ('mousepaddevice.ui', pad_layout), ('hs6533device.ui', headset_layout)]:
        text, size = build()
        with open(name, 'w', encoding='utf-8') as f:
            f.write(text)
        print(name, size)
        if name == 'keyboarddevice.ui':
            write_pictures(size)
