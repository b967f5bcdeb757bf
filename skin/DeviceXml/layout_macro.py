"""The macro page of the keyboard and mouse layouts ("MacroControlItem"):
the macro list with its buttons on the left, the steps of the selected macro
with the step, recording and cursor-move tools on the right.

The generator hands in its own module as `h`.
"""


def _button(h, name, text_id):
    return h.widget('QPushButton', name, [h.prop('textId', h.string(text_id), stdset=False),
                                          h.prop('text', h.string(text_id)),
                                          h.prop('accessibleName', h.string(text_id))])


def _tool(h, name, text_id, enabled=True):
    # Small step tools: the text says what they do, the tooltip repeats it.
    props = [h.prop('textId', h.string(text_id), stdset=False), h.prop('text', h.string(text_id)),
             h.prop('tipId', h.string(text_id), stdset=False), h.prop('accessibleName', h.string(text_id))]
    if not enabled:
        props.append(h.prop('enabled', '<bool>false</bool>'))
    return h.widget('QPushButton', name, props)


def _edit(h, name, text_id, width, text=None):
    props = [h.prop('accessibleName', h.string(text_id)), h.prop('tipId', h.string(text_id), stdset=False),
             h.prop('maxLength', '<number>6</number>'),
             h.prop('maximumSize', f'<size><width>{width}</width><height>16777215</height></size>')]
    if text is not None:
        props.append(h.prop('text', h.string(text)))
    return h.widget('QLineEdit', name, props)


def _list(h, name, text_id, min_w, min_h, max_h=120):
    # At most as tall as keeps the page no taller than the other function
    # pages, so the device picture keeps its size from tab to tab.
    return h.widget('QListWidget', name, [
        h.prop('accessibleName', h.string(text_id)),
        h.prop('minimumSize', f'<size><width>{min_w}</width><height>{min_h}</height></size>'),
        h.prop('maximumSize', f'<size><width>16777215</width><height>{max_h}</height></size>'),
        h.prop('sizePolicy', '<sizepolicy hsizetype="Expanding" vsizetype="Expanding">'
                             '<horstretch>1</horstretch><verstretch>1</verstretch></sizepolicy>')])


def _spacer(h, name):
    # Named after its row, so the other pages' spacer numbers stay as they are.
    return (f'<spacer name="{name}_spacer">{h.prop("orientation", "<enum>Qt::Horizontal</enum>")}'
            f'{h.prop("sizeHint", "<size><width>0</width><height>0</height></size>")}</spacer>')


def _hbox(h, name, items, spacing=6, enabled=True):
    props = [] if enabled else [h.prop('enabled', '<bool>false</bool>')]
    return h.widget('QWidget', name, props, layout=h.box('QHBoxLayout', name, items + [_spacer(h, name)],
                                                         spacing=spacing))


def macro_page(h):
    # The page that stood here before took two spacer numbers; later pages keep theirs.
    h._spacers[0] += 2
    name_edit = h.widget('QLineEdit', 'macro_edit_macroname', [
        h.prop('accessibleName', h.string('macro_name_text')),
        h.prop('tipId', h.string('macro_name_text'), stdset=False), h.prop('maxLength', '<number>40</number>')])
    names = h.widget('QWidget', 'macro_name_tab', [
        h.prop('maximumSize', '<size><width>190</width><height>16777215</height></size>')],
        layout=h.box('QVBoxLayout', 'macro_name_tab', [
            _list(h, 'macro_name_list', 'macro_list_text', 150, 60),
            h.widget('QWidget', 'macro_rename_row', layout=h.box('QHBoxLayout', 'macro_rename_row', [
                name_edit, _tool(h, 'macro_btn_name_edit', 'macro_rename_text', False)], spacing=4)),
            _hbox(h, 'macro_name_buttons', [_tool(h, 'macro_btn_name_add', 'macro_add_text'),
                                            _tool(h, 'macro_btn_name_sub', 'macro_delete_text', False)], 4),
            _hbox(h, 'macro_file_buttons', [_tool(h, 'macro_btn_import', 'macro_import_text'),
                                            _tool(h, 'macro_btn_export', 'macro_export_text', False)], 4)],
            (0, 0, 0, 0), 4))

    moves = _hbox(h, 'macro_tab_macroaction_edit', [
        _tool(h, 'macro_btn_uptop', 'macro_top_text'), _tool(h, 'macro_btn_up', 'macro_up_text'),
        _tool(h, 'macro_btn_down', 'macro_down_text'), _tool(h, 'macro_btn_downbottom', 'macro_bottom_text'),
        _tool(h, 'macro_btn_delete', 'macro_step_delete_text'),
        _tool(h, 'macro_btn_deleteall', 'macro_step_delete_all_text')], 4)
    timing = _hbox(h, 'macro_tab_macrodelay_edit', [
        h.option('QCheckBox', 'macro_check_time', 'macro_constant_time_text'),
        _edit(h, 'macro_fixed_time_edit', 'macro_constant_delay_text', 64, '50'),
        h.label('macro_fixed_time_unit', 'macro_ms_text', 'hint')], 4)
    stop = h.widget('QPushButton', 'macro_btn_stopredio', [
        h.prop('textId', h.string('macro_stop_record_text'), stdset=False),
        h.prop('text', h.string('macro_stop_record_text')),
        h.prop('accessibleName', h.string('macro_stop_record_text')),
        h.prop('role', h.string('accent'), stdset=False), h.prop('visible', '<bool>false</bool>')])
    record = _hbox(h, 'macro_record_row', [
        _button(h, 'macro_btn_starredio', 'macro_start_record_text'), stop, timing,
        _tool(h, 'macro_btn_save', 'macro_save_text'), _tool(h, 'macro_btn_cancel', 'macro_cancel_text')], 6)
    tools = h.widget('QWidget', 'macro_action_layout', [h.prop('enabled', '<bool>false</bool>')],
                     layout=h.box('QVBoxLayout', 'macro_action_layout', [moves, record], (0, 0, 0, 0), 4))

    def move(edit, edit_text, button, text_id):
        # The button's text is short; its tooltip and name say the whole.
        return [_edit(h, edit, edit_text, 40, '10'),
                h.widget('QPushButton', button, [h.prop('textId', h.string(text_id + '_short'), stdset=False),
                                                 h.prop('text', h.string(text_id + '_short')),
                                                 h.prop('tipId', h.string(text_id), stdset=False),
                                                 h.prop('accessibleName', h.string(text_id))])]
    cursor = _hbox(h, 'mouse_move_layout',
                   [h.label('mouse_move_label', 'macro_cursor_move_text')] +
                   move('mouse_x_left_edit', 'macro_move_left_distance_text', 'macro_inset_moveleftkey_btn',
                        'mouse_move_to_left_text') +
                   move('mouse_x_right_edit', 'macro_move_right_distance_text', 'macro_inset_moverightkey_btn',
                        'mouse_move_to_right_text') +
                   move('mouse_y_up_edit', 'macro_move_up_distance_text', 'macro_inset_moveupkey_btn',
                        'mouse_move_to_up_text') +
                   move('mouse_y_down_edit', 'macro_move_down_distance_text', 'macro_inset_movedownkey_btn',
                        'mouse_move_to_down_text'), 4, enabled=False)
    notice = h.widget('QLabel', 'macro_hook_notice', [h.prop('textId', h.string('macro_own_window_only_text'),
                                                             stdset=False),
                                                      h.prop('text', h.string('macro_own_window_only_text')),
                                                      h.prop('role', h.string('hint'), stdset=False),
                                                      h.prop('visible', '<bool>false</bool>')])
    steps = h.widget('QWidget', 'macro_steps_column', layout=h.box('QVBoxLayout', 'macro_steps_column', [
        _list(h, 'macro_action_list', 'macro_steps_text', 320, 90), tools, cursor, notice], (0, 0, 0, 0), 4))
    body = h.widget('QWidget', 'MacroControlItem', layout=h.box('QHBoxLayout', 'MacroControlItem', [names, steps],
                                                                (0, 0, 0, 0), 12, stretch='0,1'))
    card = h.titled('macro_card', 'macro_page_title', [body])
    return h.widget('QWidget', 'macro_page', layout=h.box('QVBoxLayout', 'macro_page', [card], (0, 0, 0, 0), 10))
