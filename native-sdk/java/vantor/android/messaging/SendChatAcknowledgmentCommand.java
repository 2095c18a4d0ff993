package vantor.android.messaging;

import java.util.Map;

public final class SendChatAcknowledgmentCommand extends SendAcknowledgmentCommand<SendChatAcknowledgmentCommand, ChatAcknowledgment, ChatMessage> {
    public SendChatAcknowledgmentCommand(ChatMessage message, String acknowledgmentType) {
        super(message, acknowledgmentType);
    }

    @Override
    protected ChatAcknowledgment build(Map<String, Object> json, ChatMessage message) {
        return new ChatAcknowledgment(json, message);
    }
}
